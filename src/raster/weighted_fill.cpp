#include "raster/weighted_fill.h"

#include "raster/kept_fragments.h"
#include "raster/lane_batch.h"
#include "raster/layer_lanes.h"
#include "raster/tile_pairs.h"
#include "raster/tile_shading4.h"
#include "raster/tile_shading8.h"
#include "raster/tile_walk.h"

namespace {

// insert_layer_depth of four pixels from index i, lane k the pixel i + k,
// their lists turned so that layer[j] holds every pixel's Lj: the same
// comparisons and choices lane by lane, a list out of order kept as it is.
void insert_layer_depths4(float* lists, int i, F32x4 z) {
    float* list = lists + 4 * i;
    F32x4 layer[4];
    for (int k = 0; k < 4; ++k) layer[k] = load4(list + 4 * k);
    transpose4(layer[0], layer[1], layer[2], layer[3]);
    const I32x4 none = splat4(0);
    I32x4 greater[4];
#pragma GCC unroll 4
    for (int j = 0; j < 4; ++j) greater[j] = less4(z, layer[j]);
    // out of order: an entry greater than z before one that is not
    const I32x4 unsorted = select4(greater[1], none, greater[0]) |
                           select4(greater[2], none, greater[1]) |
                           select4(greater[3], none, greater[2]);
#pragma GCC unroll 4
    for (int j = 0; j < 4; ++j) greater[j] = select4(unsorted, none, greater[j]);
    F32x4 out[4];
    out[0] = select4(greater[0], z, layer[0]);
#pragma GCC unroll 3
    for (int j = 1; j < 4; ++j)
        out[j] = select4(greater[j], select4(greater[j - 1], layer[j - 1], z), layer[j]);
    transpose4(out[0], out[1], out[2], out[3]);
    for (int k = 0; k < 4; ++k) store4(list + 4 * k, out[k]);
}

#if !defined(LUMENORA_SCALAR)
// insert_layer_depths4 of eight pixels at the depths z (taken by reference: a
// 256-bit value handed to a call that is not inlined loses its upper half),
// their lists in lanes (layer[j] every pixel's Lj) or from lists + 4 i on.
LUMENORA_WIDE void insert_layer_lanes8(F32x8 layer[4], const F32x8& z) {
    const I32x8 none = splat8(0);
    I32x8 greater[4];
#pragma GCC unroll 4
    for (int j = 0; j < 4; ++j) greater[j] = less8(z, layer[j]);
    const I32x8 unsorted = select_lanes8(greater[1], none, greater[0]) |
                           select_lanes8(greater[2], none, greater[1]) |
                           select_lanes8(greater[3], none, greater[2]);
#pragma GCC unroll 4
    for (int j = 0; j < 4; ++j) greater[j] = select_lanes8(unsorted, none, greater[j]);
#pragma GCC unroll 3
    for (int j = 3; j > 0; --j)
        layer[j] =
            select_lanes8(greater[j], select_lanes8(greater[j - 1], layer[j - 1], z), layer[j]);
    layer[0] = select_lanes8(greater[0], z, layer[0]);
}
LUMENORA_WIDE void insert_layer_depths8(float* lists, int i, const F32x8& z) {
    float* list = lists + 4 * i;
    F32x8 layer[4];
    load_layers8<4>(list, layer);
    insert_layer_lanes8(layer, z);
    store_layers8<4>(list, layer);
}
#endif

// The layer pre-pass of view pixel i at depth z.
void insert_layer_one(RasterTarget target, int i, float z) {
    insert_layer_depth(reinterpret_cast<float*>(target.depth) + 4 * i, z);
}
auto layer_pixel(RasterTarget target) {
    return [target](int y, int x, float z) { insert_layer_one(target, y * target.width + x, z); };
}

#if !defined(LUMENORA_SCALAR)
// layer_prepass_triangle where the processor has eight lanes: the walk and
// the insertions compiled for eight lanes into one function.
[[gnu::flatten]] LUMENORA_WIDE void
layer_prepass_triangle_wide(const TileVertex& a, const TileVertex& b, const TileVertex& c,
                            RasterBand clip, RasterTarget target) {
    float* lists = reinterpret_cast<float*>(target.depth);
    fill_tile_triangle_runs(a, b, c, without_row_zero(clip), depth_value, target.width,
                            layer_pixel(target), [&](int i, const float* run, int groups) {
                                if (groups == 2) return insert_layer_depths8(lists, i, load8(run));
                                insert_layer_depths4(lists, i, load4(run));
                            });
}
#endif

} // namespace

[[gnu::flatten]] void layer_prepass_triangle(const TileVertex& a, const TileVertex& b,
                                             const TileVertex& c, RasterBand clip,
                                             const TileInputs& inputs) {
    const RasterTarget target = inputs.target;
#if !defined(LUMENORA_SCALAR)
    if (inputs.wide) return layer_prepass_triangle_wide(a, b, c, clip, target);
#endif
    float* lists = reinterpret_cast<float*>(target.depth);
    fill_tile_triangle_runs(a, b, c, without_row_zero(clip), depth_value, target.width,
                            layer_pixel(target), [&](int i, const float* run, int groups) {
                                for (int g = 0; g < groups; ++g)
                                    insert_layer_depths4(lists, i + 4 * g, load4(run + 4 * g));
                            });
}

void layer_prepass_triangle_scalar(const TileVertex& a, const TileVertex& b, const TileVertex& c,
                                   RasterBand clip, const TileInputs& inputs) {
    fill_tile_triangle(a, b, c, without_row_zero(clip), depth_value, layer_pixel(inputs.target));
}

float layer_weight(int matched) {
    switch (matched) {
    case 0b0001:
        return kLayerWeights[0];
    case 0b0010:
        return kLayerWeights[1];
    case 0b0100:
        return kLayerWeights[2];
    case 0b1000:
        return kLayerWeights[3];
    default:
        return kManyLayersWeight;
    }
}

namespace {

// The one-pixel kernel: the reference weighted_four is held to.
void weighted_one(const TileInputs& in, int i, const TexNormal& v) {
    const RasterTarget target = in.target;
    const F32x4 tolerance = splat4(kFrontTolerance);
    const F32x4 layers = as_float4(load4(target.depth + 4 * i));
    const F32x4 z = broadcast_lane<2>(v.tex);
    const int matched =
        maskbits4(less4(z - tolerance, layers) & less_equal4(layers, z + tolerance));
    const F32x4 light = light_textured(in.lights, normalize3_fast(v.normal), matched == 0b0001);
    const F32x4 texel = bilinear_texel(in.texture, v.tex);
    const uint32_t colour = weighted_texel_bytes(light, texel, layer_weight(matched));
    target.frame[i] = add_bytes_saturate(target.frame[i], colour);
}

auto weighted_pixel(const TileInputs& in) {
    return
        [&in](int y, int x, const TexNormal& v) { weighted_one(in, y * in.target.width + x, v); };
}

// The kept fragments of tile pixel p (view pixel i), which are all its
// fragments: their depths inserted into its cleared list in face order, then
// each weighted and added as weighted_one adds it; its count cleared.
void shade_weighted_one(const TileInputs& in, KeptFragments kept, int p, int i) {
    const int n = kept.counts[p];
    for (int l = 0; l < n; ++l)
        insert_layer_one(in.target, i, fragment_depth(kept_values<TexNormal>(kept, l, p)));
    shade_kept_pixel<TexNormal>(kept, p, [&](const TexNormal& v) { weighted_one(in, i, v); });
}

// layer_weight of four pixels from index i, lane k the pixel i + k, their
// lists at `lists` (four entries a pixel) and their depths z: the weight of
// Lj where Lj alone matches, else kManyLayersWeight. Sets the bits of the
// pixels where L0 alone matches (the highlighted ones) in `highlight`.
F32x4 layer_weights4(const int32_t* lists, F32x4 z, int& highlight) {
    // the lists turned so that layer[j] holds every pixel's Lj
    F32x4 layer[4];
    for (int k = 0; k < 4; ++k) layer[k] = as_float4(load4(lists + 4 * k));
    transpose4(layer[0], layer[1], layer[2], layer[3]);
    const I32x4 m0 = matches_depth4(z, layer[0]), m1 = matches_depth4(z, layer[1]),
                m2 = matches_depth4(z, layer[2]), m3 = matches_depth4(z, layer[3]);
    const I32x4 none = splat4(0);
    const I32x4 alone0 = select4(m1 | m2 | m3, none, m0), alone1 = select4(m0 | m2 | m3, none, m1),
                alone2 = select4(m0 | m1 | m3, none, m2), alone3 = select4(m0 | m1 | m2, none, m3);
    F32x4 weight = splat4(kManyLayersWeight);
    weight = select4(alone0, splat4(kLayerWeights[0]), weight);
    weight = select4(alone1, splat4(kLayerWeights[1]), weight);
    weight = select4(alone2, splat4(kLayerWeights[2]), weight);
    weight = select4(alone3, splat4(kLayerWeights[3]), weight);
    highlight = maskbits4(alone0);
    return weight;
}

// Four pixels of mode 19 from index i, lane k the pixel i + k: the layer
// match, light_textured, bilinear_texel and the weight lane by lane.
void weighted_four(const TileInputs& in, int i, const TexNormal* run) {
    const TexNormal4 v = tex_normal_lanes(run);
    int highlight;
    const F32x4 weight = layer_weights4(in.target.depth + 4 * i, v.depth, highlight);
    F32x4 c[3];
    lit_texels4(in, v, highlight, c);
    add_pixels4(in.target.frame + i, weighted_texel_pixels4(c, weight));
}

#if !defined(LUMENORA_SCALAR)
// layer_weights4 of eight pixels, their lists turned into `layer`, into
// `weight`. The eight-lane steps hand their values back through
// references: a 256-bit value returned by a call that is not inlined loses
// its upper half, as the return is laid out for the SSE2 build.
LUMENORA_WIDE void layer_weights8(const F32x8 layer[4], F32x8 z, F32x8& weight, int& highlight) {
    I32x8 matched[4];
    for (int j = 0; j < 4; ++j) matched[j] = matches_depth8(z, layer[j]);
    // the weight of the last layer matched, which is the one layer matched
    // where the sum of the masks (minus the layers matched) is -1; elsewhere
    // kManyLayersWeight
    F32x8 last = splat8(kManyLayersWeight);
    for (int j = 0; j < 4; ++j) last = select_lanes8(matched[j], splat8(kLayerWeights[j]), last);
    const I32x8 alone = equal8((matched[0] + matched[1]) + (matched[2] + matched[3]), splat8(-1));
    weight = select_lanes8(alone, last, splat8(kManyLayersWeight));
    highlight = maskbits8(alone & matched[0]);
}

// Eight pixels of mode 19 ready to light, lane k the pixel with values v
// and list layer's lane k, into `run` (its view pixel i aside).
LUMENORA_WIDE void weighted_run8(const TexNormal8& v, const F32x8 layer[4], WeightedRun8& run) {
    int highlight;
    layer_weights8(layer, v.depth, run.weight, highlight);
    run.lit = {v.s, v.t, {v.x, v.y, v.z}, highlight};
    run.drawn = 0xFF;
}

// weighted_four with eight lanes, lit with the next run (WaitingRun).
LUMENORA_WIDE void weighted_eight(const TileInputs& in, WaitingRun& waiting, int i,
                                  const TexNormal* run) {
    F32x8 layer[4];
    load_layers8<4>(reinterpret_cast<const float*>(in.target.depth + 4 * i), layer);
    WeightedRun8 ready;
    weighted_run8(tex_normal_lanes8(run), layer, ready);
    ready.i = i;
    waiting.add(in, ready);
}

// weighted_eight of a batch of the triangle's left-over pixels.
LUMENORA_WIDE void weighted_batch(const TileInputs& in, PixelBatch8<TexNormal>& batch) {
    const int lanes = pad_batch(batch);
    const float* depth = reinterpret_cast<const float*>(in.target.depth);
    const float* list[8];
    for (int k = 0; k < 8; ++k) list[k] = depth + 4 * batch.index[k];
    F32x8 layer[4];
    load_four_slot_lists8(list, layer);
    WeightedRun8 ready;
    weighted_run8(tex_normal_lanes8(batch.values), layer, ready);
    add_batch_pixels8(in.target.frame, batch.index, weighted_colours8(in, ready.lit, ready.weight),
                      lanes);
}

// fill_weighted_triangle where the processor has eight lanes: the runs of
// eight two at a time, the pixels left over into the carried batch.
[[gnu::flatten]] LUMENORA_WIDE void
fill_weighted_triangle_wide(const TileVertex& a, const TileVertex& b, const TileVertex& c,
                            RasterBand tile, const TileInputs& inputs, CarriedPixels& carried) {
    fill_tile_triangle_into_batch(
        a, b, c, without_row_zero(tile), tex_normal_values, inputs.target.width,
        [&](int i, const TexNormal* run) { weighted_eight(inputs, carried.run, i, run); },
        [&](PixelBatch8<TexNormal>& full) { weighted_batch(inputs, full); }, carried.batch);
}

// The four layers of the eight pixels from view pixel i, which every kept
// fragment of them is weighted by.
struct Layers8 {
    F32x8 layer[4];
};

// The lists of the eight pixels from tile pixel p (view pixel i) as
// shade_weighted_one makes them: their kept depths inserted into their
// cleared lists (insert_kept_depths8), written back, and into `layers`. A
// pixel without fragments keeps its cleared list.
LUMENORA_WIDE void kept_layers8(const TileInputs& in, KeptFragments kept, int p, int i,
                                uint64_t counts, Layers8& layers) {
    float* lists = reinterpret_cast<float*>(in.target.depth) + 4 * i;
    F32x8 cleared[4];
    load_layers8<4>(lists, cleared);
    for (int j = 0; j < 4; ++j) layers.layer[j] = cleared[j];
    insert_kept_depths8<4>(kept, p, counts, layers.layer,
                           [](F32x8 layer[4], const F32x8& z)
                               LUMENORA_WIDE { insert_layer_lanes8(layer, z); });
    const I32x8 some = lanes_of_bits8(lanes_above(counts, 0));
    for (int j = 0; j < 4; ++j) layers.layer[j] = select_lanes8(some, layers.layer[j], cleared[j]);
    store_layers8<4>(lists, layers.layer);
}

// Eight pixels' mode-19 values ready to light: (s, t), the unit normals, the
// weights and the bits of the highlighted lanes.
struct WeightedLanes8 {
    F32x8 s, t;
    Normals8 n;
    F32x8 weight;
    int highlight;
};

// shade_weighted_fragments where the processor has eight lanes.
[[gnu::flatten]] LUMENORA_WIDE void
shade_weighted_fragments_wide(RasterBand tile, const TileInputs& in, KeptFragments kept) {
    shade_kept_wide<WeightedLanes8>(
        tile, in, kept, 2,
        [&](int i, int p, uint64_t counts) {
            Layers8 layers;
            kept_layers8(in, kept, p, i, counts, layers);
            return layers;
        },
        [&](const F32x4* v, const Layers8& layers, WeightedLanes8& out) {
            const KeptTexLanes8 l = kept_tex_lanes8(v);
            out.s = l.s;
            out.t = l.t;
            out.n = l.n;
            layer_weights8(layers.layer, l.depth, out.weight, out.highlight);
        },
        [&](const WeightedLanes8& w, int lanes, I32x8& colour) {
            F32x8 c[3];
            lit_texels8(in, w.s, w.t, w.n, w.highlight & lanes, c);
            colour = weighted_texel_pixels8(c, w.weight);
        },
        [&](int p, int i) { shade_weighted_one(in, kept, p, i); });
}

// The batch's last pixels as finish_batch says.
[[gnu::flatten]] LUMENORA_WIDE void finish_weighted_wide(const TileInputs& inputs,
                                                         CarriedPixels& carried) {
    finish_batch(
        carried.batch, [&](PixelBatch8<TexNormal>& last) { weighted_batch(inputs, last); },
        [&](int i, const TexNormal& v) { weighted_one(inputs, i, v); });
    carried.run.finish(inputs);
}

// fill_weighted_triangle_wide with a batch and run of its own, finished at
// the triangle's end. Out of line: its caller is flattened for four lanes,
// and clang would take the sixteen-lane code into it.
[[gnu::noinline]] LUMENORA_WIDE void
fill_weighted_triangle_alone(const TileVertex& a, const TileVertex& b, const TileVertex& c,
                             RasterBand tile, const TileInputs& inputs) {
    CarriedPixels own;
    fill_weighted_triangle_wide(a, b, c, tile, inputs, own);
    finish_weighted_wide(inputs, own);
}
#endif

} // namespace

void fill_weighted_triangle_carried(const TileVertex& a, const TileVertex& b, const TileVertex& c,
                                    RasterBand tile, const TileInputs& inputs,
                                    [[maybe_unused]] CarriedPixels& carried) {
#if !defined(LUMENORA_SCALAR)
    if (inputs.wide) return fill_weighted_triangle_wide(a, b, c, tile, inputs, carried);
#endif
    fill_weighted_triangle(a, b, c, tile, inputs);
}

void finish_weighted_pixels([[maybe_unused]] const TileInputs& inputs,
                            [[maybe_unused]] CarriedPixels& carried) {
#if !defined(LUMENORA_SCALAR)
    if (inputs.wide) finish_weighted_wide(inputs, carried);
#endif
}

[[gnu::flatten]] void fill_weighted_triangle(const TileVertex& a, const TileVertex& b,
                                             const TileVertex& c, RasterBand tile,
                                             const TileInputs& inputs) {
#if !defined(LUMENORA_SCALAR)
    if (inputs.wide && worth_batching(a, b, c)) {
        return fill_weighted_triangle_alone(a, b, c, tile, inputs);
    }
#endif
    fill_tile_triangle_runs(a, b, c, without_row_zero(tile), tex_normal_values, inputs.target.width,
                            weighted_pixel(inputs), [&](int i, const TexNormal* run, int groups) {
                                for (int g = 0; g < groups; ++g)
                                    weighted_four(inputs, i + 4 * g, run + 4 * g);
                            });
}

void shade_weighted_fragments(RasterBand tile, const TileInputs& inputs, KeptFragments kept) {
#if !defined(LUMENORA_SCALAR)
    if (inputs.wide) return shade_weighted_fragments_wide(tile, inputs, kept);
#endif
    for_each_tile_pixel(tile, inputs.target.width,
                        [&](int p, int i) { shade_weighted_one(inputs, kept, p, i); });
}

void fill_weighted_triangle_scalar(const TileVertex& a, const TileVertex& b, const TileVertex& c,
                                   RasterBand tile, const TileInputs& inputs) {
    fill_tile_triangle(a, b, c, without_row_zero(tile), tex_normal_values, weighted_pixel(inputs));
}
