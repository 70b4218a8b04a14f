#include "raster/phong_fill.h"

#include <cstring>

#include "raster/lagged_groups.h"
#include "raster/lane_batch.h"

#include "raster/tile_shading4.h"
#include "raster/tile_shading8.h"
#include "raster/tile_walk.h"

namespace {

// One light's mode-15 term, ((d diffuse + ambient) + d^8 specular) x base,
// limited to 65535; d and d8 hold the light's values in all lanes.
F32x4 phong_term(F32x4 d, F32x4 d8, F32x4 diffuse, F32x4 ambient, F32x4 specular) {
    return min4(((d * diffuse + ambient) + d8 * specular) * object_color_lanes(), splat4(65535.0f));
}

// The mode-15 colour of unit normal n.
uint32_t phong_colour(const TileLights& l, F32x4 n) {
    const F32x4 d = light_dots(l, n);
    const F32x4 d8 = power8(d);
    F32x4 c = max4(splat4(0.0f), phong_term(broadcast_lane<0>(d), broadcast_lane<0>(d8),
                                            l.diffuse[0], l.ambient[0], l.specular[0]));
    c = max4(c, phong_term(broadcast_lane<1>(d), broadcast_lane<1>(d8), l.diffuse[1], l.ambient[1],
                           l.specular[1]));
    c = max4(c, phong_term(broadcast_lane<2>(d), broadcast_lane<2>(d8), l.diffuse[2], l.ambient[2],
                           l.specular[2]));
    return scaled_colour_bytes(c);
}

// The mode-16 light of unit normal n: max(d, 0) diffuse + max(d, 0)^16
// specular, the maximum over the lights from 0, limited to 255.
F32x4 phong_texture_light(const TileLights& l, F32x4 n) {
    const F32x4 d = max4(light_dots(l, n), splat4(0.0f));
    const F32x4 d16 = power16(d);
    F32x4 c = max4(splat4(0.0f),
                   broadcast_lane<0>(d) * l.diffuse[0] + broadcast_lane<0>(d16) * l.specular[0]);
    c = max4(c, broadcast_lane<1>(d) * l.diffuse[1] + broadcast_lane<1>(d16) * l.specular[1]);
    c = max4(c, broadcast_lane<2>(d) * l.diffuse[2] + broadcast_lane<2>(d16) * l.specular[2]);
    return min4(c, splat4(255.0f));
}

// The one-pixel kernels, the references the four- and eight-pixel ones are
// held to: the depth test, then mode 15's or 16's colour.
void phong_one(const TileInputs& in, int i, F32x4 normal_depth) {
    const RasterTarget target = in.target;
    const float z = lane_at<3>(normal_depth);
    if (!(z < load_depth(target.depth, i))) return;
    target.depth[i] = std::bit_cast<int32_t>(z);
    target.frame[i] = phong_colour(in.lights, normalize3_fast(normal_depth));
}

// The mode-16 colour of a fragment with values v.
uint32_t phong_texture_colour(const TileInputs& in, const TexNormal& v) {
    const F32x4 light = phong_texture_light(in.lights, normalize3_fast(v.normal));
    return scaled_colour_bytes(light * bilinear_texel(in.texture, v.tex));
}

void phong_texture_one(const TileInputs& in, int i, const TexNormal& v) {
    const RasterTarget target = in.target;
    const float z = lane_at<2>(v.tex);
    if (!(z < load_depth(target.depth, i))) return;
    target.depth[i] = std::bit_cast<int32_t>(z);
    target.frame[i] = phong_texture_colour(in, v);
}

// Tile pixel p keeps the fragment with values v.
template <typename V> void keep_fragment(TileFragments fragments, int p, const V& v) {
    keep_values(fragments.values + kFragmentSlots<V> * p, &v, 1);
    fragments.marked[p] = 1;
}

// The fragment of view pixel i (tile pixel i - base) through the depth test
// of phong_one or phong_texture_one, kept where it passes.
template <typename V>
void store_fragment_one(const TileInputs& in, TileFragments fragments, int base, int i,
                        const V& v) {
    const float z = fragment_depth(v);
    if (!(z < load_depth(in.target.depth, i))) return;
    in.target.depth[i] = std::bit_cast<int32_t>(z);
    keep_fragment(fragments, i - base, v);
}

// The fragment kept at tile pixel p.
TexNormal kept_fragment(TileFragments fragments, int p) {
    return {fragments.values[2 * p], fragments.values[2 * p + 1]};
}

// Tile pixel p (view pixel i) lit from its fragment, if it kept one: mode
// 15's colour from values[p], mode 16's from values[2 p] and values[2 p + 1].
void shade_phong_fragment_one(const TileInputs& in, TileFragments fragments, int p, int i) {
    if (!fragments.marked[p]) return;
    fragments.marked[p] = 0;
    in.target.frame[i] = phong_colour(in.lights, normalize3_fast(fragments.values[p]));
}
void shade_fragment_one(const TileInputs& in, TileFragments fragments, int p, int i) {
    if (!fragments.marked[p]) return;
    fragments.marked[p] = 0;
    in.target.frame[i] = phong_texture_colour(in, kept_fragment(fragments, p));
}

// The depth test of four pixels: lanes of all ones where z is less than the
// stored depth, which then takes z.
I32x4 depth_test4(int32_t* depth, F32x4 z) {
    const I32x4 stored = load4(depth);
    const I32x4 pass = less4(z, as_float4(stored));
    store4(depth, select4(pass, as_int4(z), stored));
    return pass;
}

// Four pixels of mode 15 from index i, lane k the pixel i + k: the depth test
// and phong_colour with the same operations lane by lane.
void phong_four(const TileInputs& in, int i, const F32x4* values) {
    const NormalDepth4 p = normal_depth_lanes(values);
    const I32x4 pass = depth_test4(in.target.depth + i, p.depth);
    if (maskbits4(pass) == 0) return;
    const Normals4 n = unit_normals4(p.x, p.y, p.z);
    const F32x4 limit = splat4(65535.0f);
    F32x4 c[3] = {splat4(0.0f), splat4(0.0f), splat4(0.0f)};
    for (const TileLights::Splats& l : in.lights.splats) {
        const F32x4 d = light_dot4(l, n);
        const F32x4 d8 = power8(d);
        for (int k = 0; k < 3; ++k) {
            const F32x4 v =
                ((d * l.diffuse[k] + l.ambient[k]) + d8 * l.specular[k]) * splat4(kObjectColor[k]);
            c[k] = max4(c[k], min4(v, limit));
        }
    }
    uint32_t* frame = in.target.frame + i;
    store4(frame, select4(pass, scaled_colour_pixels4(c), load4(frame)));
}

// Four pixels of mode 16 from index i: the depth test, phong_texture_light
// and bilinear_texel with the same operations lane by lane.
void phong_texture_four(const TileInputs& in, int i, const TexNormal* values) {
    const TexNormal4 v = tex_normal_lanes(values);
    const I32x4 pass = depth_test4(in.target.depth + i, v.depth);
    if (maskbits4(pass) == 0) return;
    const Normals4 n = unit_normals4(v.x, v.y, v.z);
    const F32x4 zero = splat4(0.0f);
    F32x4 c[3] = {zero, zero, zero};
    for (const TileLights::Splats& l : in.lights.splats) {
        const F32x4 d = max4(light_dot4(l, n), zero);
        const F32x4 d16 = power16(d);
        for (int k = 0; k < 3; ++k) c[k] = max4(c[k], d * l.diffuse[k] + d16 * l.specular[k]);
    }
    F32x4 texel[3];
    bilinear_texels4(in.texture, v.s, v.t, texel);
    for (int k = 0; k < 3; ++k) c[k] = min4(c[k], splat4(255.0f)) * texel[k];
    uint32_t* frame = in.target.frame + i;
    store4(frame, select4(pass, scaled_colour_pixels4(c), load4(frame)));
}

#if !defined(LUMENORA_SCALAR)
// depth_test4 with eight lanes.
LUMENORA_WIDE I32x8 depth_test8(int32_t* depth, F32x8 z) {
    const I32x8 stored = load8(depth);
    const I32x8 pass = less8(z, as_float8(stored));
    store8(depth, select8(pass, as_int8(z), stored));
    return pass;
}

// The depth test of a batch of the triangle's left-over pixels, lane k the
// pixel index[k] at depth z's lane k, for its first `count` lanes: the bits
// of those whose z is less than the stored depth, which then takes z. Every
// lane held is stored back, the old depth where it fails, so that no branch
// depends on the test.
LUMENORA_WIDE int depth_test_batch8(int32_t* depth, const int32_t index[8], F32x8 z, int count) {
    const I32x8 stored = gather_batch8(depth, index);
    const int pass = maskbits8(less8(z, as_float8(stored))) & ((1 << count) - 1);
    scatter_batch8(depth, index, select8(lanes_of_bits8(pass), as_int8(z), stored), count);
    return pass;
}

// frame[index[k]] = lane k of colour where bit k of `pass` is set, for the
// batch's first `count` lanes, without a branch on the bits.
LUMENORA_WIDE void store_batch_pixels8(uint32_t* frame, const int32_t index[8], I32x8 colour,
                                       int pass, int count) {
    int32_t* words = reinterpret_cast<int32_t*>(frame);
    const I32x8 old = gather_batch8(words, index);
    scatter_batch8(words, index, select8(lanes_of_bits8(pass), colour, old), count);
}

// The mode-15 colours of eight pixels, lane k the pixel with values p, into
// colour (handed back through a reference: a 256-bit value returned by a
// call that is not inlined loses its upper half).
LUMENORA_WIDE inline void phong_colours8(const TileInputs& in, const Normals8& n, I32x8& colour) {
    const F32x8 limit = splat8(65535.0f);
    F32x8 c[3] = {splat8(0.0f), splat8(0.0f), splat8(0.0f)};
    for (const TileLights::Splats8& l : in.lights.splats8) {
        const F32x8 d = light_dot8(l, n);
        const F32x8 d2 = d * d, d4 = d2 * d2, d8 = d4 * d4;
        for (int k = 0; k < 3; ++k) {
            const F32x8 v =
                ((d * load8(l.diffuse[k]) + load8(l.ambient[k])) + d8 * load8(l.specular[k])) *
                splat8(kObjectColor[k]);
            c[k] = max8(c[k], min8(v, limit));
        }
    }
    colour = scaled_colour_pixels8(c);
}
LUMENORA_WIDE void phong_colours8(const TileInputs& in, const NormalDepth8& p, I32x8& colour) {
    phong_colours8(in, unit_normals8(p.x, p.y, p.z), colour);
}

// Eight pixels of mode 15 from index i, lane k the pixel i + k: phong_four
// with eight lanes, the same operations lane by lane.
LUMENORA_WIDE void phong_eight(const TileInputs& in, int i, const F32x4* values) {
    const NormalDepth8 p = normal_depth_lanes8(values);
    const I32x8 pass = depth_test8(in.target.depth + i, p.depth);
    if (maskbits8(pass) == 0) return;
    I32x8 colour;
    phong_colours8(in, p, colour);
    uint32_t* frame = in.target.frame + i;
    store8(frame, select8(pass, colour, load8(frame)));
}

// phong_eight of a batch of the triangle's left-over pixels.
LUMENORA_WIDE void phong_batch(const TileInputs& in, PixelBatch8<F32x4>& batch) {
    pad_batch(batch);
    const NormalDepth8 p = normal_depth_lanes8(batch.values);
    const int pass = depth_test_batch8(in.target.depth, batch.index, p.depth, batch.count);
    if (pass == 0) return;
    I32x8 colour;
    phong_colours8(in, p, colour);
    store_batch_pixels8(in.target.frame, batch.index, colour, pass, batch.count);
}

// The mode-16 colours of eight pixels, lane k the pixel with values v.
LUMENORA_WIDE inline void phong_texture_colours8(const TileInputs& in, F32x8 s, F32x8 t,
                                                 const Normals8& n, I32x8& colour) {
    const F32x8 zero = splat8(0.0f);
    F32x8 c[3] = {zero, zero, zero};
    for (const TileLights::Splats8& l : in.lights.splats8) {
        const F32x8 d = max8(light_dot8(l, n), zero);
        const F32x8 d2 = d * d, d4 = d2 * d2, d8 = d4 * d4, d16 = d8 * d8;
        for (int k = 0; k < 3; ++k)
            c[k] = max8(c[k], d * load8(l.diffuse[k]) + d16 * load8(l.specular[k]));
    }
    F32x8 texel[3];
    bilinear_texels8(in.texture, s, t, texel);
    for (int k = 0; k < 3; ++k) c[k] = min8(c[k], splat8(255.0f)) * texel[k];
    colour = scaled_colour_pixels8(c);
}
LUMENORA_WIDE void phong_texture_colours8(const TileInputs& in, const TexNormal8& v,
                                          I32x8& colour) {
    phong_texture_colours8(in, v.s, v.t, unit_normals8(v.x, v.y, v.z), colour);
}

// Eight pixels' mode-16 values ready to light: s, t and the unit normals.
struct PhongTextureLanes8 {
    F32x8 s, t;
    Normals8 n;
};

// Eight pixels of mode 16 from index i: phong_texture_four with eight lanes.
LUMENORA_WIDE void phong_texture_eight(const TileInputs& in, int i, const TexNormal* values) {
    const TexNormal8 v = tex_normal_lanes8(values);
    const I32x8 pass = depth_test8(in.target.depth + i, v.depth);
    if (maskbits8(pass) == 0) return;
    I32x8 colour;
    phong_texture_colours8(in, v, colour);
    uint32_t* frame = in.target.frame + i;
    store8(frame, select8(pass, colour, load8(frame)));
}

// phong_texture_eight of a batch of the triangle's left-over pixels.
LUMENORA_WIDE void phong_texture_batch(const TileInputs& in, PixelBatch8<TexNormal>& batch) {
    pad_batch(batch);
    const TexNormal8 v = tex_normal_lanes8(batch.values);
    const int pass = depth_test_batch8(in.target.depth, batch.index, v.depth, batch.count);
    if (pass == 0) return;
    I32x8 colour;
    phong_texture_colours8(in, v, colour);
    store_batch_pixels8(in.target.frame, batch.index, colour, pass, batch.count);
}

// The fragments of a run of n pixels from tile pixel p whose bits are set in
// `pass`, kept; a run that passes whole is copied at once.
template <typename V>
void keep_fragments(TileFragments fragments, int p, const V* run, int n, int pass) {
    if (pass == (1 << n) - 1) {
        keep_values(fragments.values + kFragmentSlots<V> * p, run, n);
        std::memset(fragments.marked + p, 1, size_t(n));
        return;
    }
    for (int k = 0; k < n; ++k)
        if (pass >> k & 1) keep_fragment(fragments, p + k, run[k]);
}

// The depth test of eight pixels from view pixel i (tile pixel i - base),
// each passing fragment kept.
template <typename V>
LUMENORA_WIDE void store_fragments_eight(const TileInputs& in, TileFragments fragments, int base,
                                         int i, const V* run) {
    const int pass = maskbits8(depth_test8(in.target.depth + i, fragment_depths8(run)));
    if (pass == 0) return;
    keep_fragments(fragments, i - base, run, 8, pass);
}

// The same for four pixels.
template <typename V>
void store_fragments_four(const TileInputs& in, TileFragments fragments, int base, int i,
                          const V* run) {
    const int pass = maskbits4(depth_test4(in.target.depth + i, fragment_depths4(run)));
    if (pass == 0) return;
    keep_fragments(fragments, i - base, run, 4, pass);
}

// store_phong_fragments or store_phong_texture_fragments where the processor
// has eight lanes, values_of(vertex) the values kept.
template <typename ValuesOf>
[[gnu::flatten]] LUMENORA_WIDE void
store_fragments_wide(const TileVertex& a, const TileVertex& b, const TileVertex& c, RasterBand tile,
                     const TileInputs& in, TileFragments fragments, ValuesOf values_of) {
    using V = decltype(values_of(a));
    const int width = in.target.width, base = tile.top * width;
    fill_tile_triangle_runs(
        a, b, c, tile, values_of, width,
        [&](int y, int x, const V& v) {
            store_fragment_one(in, fragments, base, y * width + x, v);
        },
        [&](int i, const V* run, int groups) {
            if (groups == 2) return store_fragments_eight(in, fragments, base, i, run);
            store_fragments_four(in, fragments, base, i, run);
        });
}

// The kept pixels of a tile lit, the rows' pixels eight at a time (those
// with no mark skipped) through Groups, the ones left at a
// row's end one by one: prepare(p, prepared) reads the fragments of tile
// pixels p .. p + 7 (and may take their unit normals), light(prepared,
// colour) gives their colours, and one(p, i) lights tile pixel p, view pixel
// i. Groups is LaggedGroups or ImmediateGroups.
template <typename Prepared, template <typename, typename> class Groups, typename Prepare,
          typename Light, typename One>
LUMENORA_WIDE void shade_kept_wide(RasterBand tile, const TileInputs& in, TileFragments fragments,
                                   Prepare&& prepare, Light&& light, One&& one) {
    const int width = in.target.width;
    auto store = [&](const Prepared& v, int lanes, int i) {
        I32x8 colour;
        light(v, colour);
        uint32_t* frame = in.target.frame + i;
        store8(frame, select8(lanes_of_bits8(lanes), colour, load8(frame)));
    };
    Groups<Prepared, decltype(store)> groups(store);
    for (int y = tile.top; y < tile.bottom; ++y) {
        const int row = (y - tile.top) * width;
        int x = tile.left;
        for (; x + 8 <= tile.right; x += 8) {
            const int p = row + x;
            uint64_t marks;
            std::memcpy(&marks, fragments.marked + p, sizeof marks);
            if (marks == 0) continue;
            std::memset(fragments.marked + p, 0, sizeof marks);
            Prepared next;
            prepare(p, next);
            groups.push(next, byte_flag_bits(marks), y * width + x);
        }
        for (; x < tile.right; ++x) one(row + x, y * width + x);
    }
    groups.finish();
}

// shade_phong_fragments where the processor has eight lanes.
[[gnu::flatten]] LUMENORA_WIDE void
shade_phong_fragments_wide(RasterBand tile, const TileInputs& in, TileFragments fragments) {
    shade_kept_wide<NormalDepth8, ImmediateGroups>(
        tile, in, fragments,
        [&](int p, NormalDepth8& v) { v = normal_depth_lanes8(fragments.values + p); },
        [&](const NormalDepth8& v, I32x8& colour) { phong_colours8(in, v, colour); },
        [&](int p, int i) { shade_phong_fragment_one(in, fragments, p, i); });
}

// shade_phong_texture_fragments where the processor has eight lanes.
[[gnu::flatten]] LUMENORA_WIDE void shade_fragments_wide(RasterBand tile, const TileInputs& in,
                                                         TileFragments fragments) {
    shade_kept_wide<PhongTextureLanes8, LaggedGroups>(
        tile, in, fragments,
        [&](int p, PhongTextureLanes8& out) {
            F32x8 tex[4], normal[4];
            transpose8x4([&](int k) { return fragments.values[2 * (p + k)]; }, tex);
            transpose8x4([&](int k) { return fragments.values[2 * (p + k) + 1]; }, normal);
            out = {tex[0], tex[1], unit_normals8(normal[0], normal[1], normal[2])};
        },
        [&](const PhongTextureLanes8& v, I32x8& colour) {
            phong_texture_colours8(in, v.s, v.t, v.n, colour);
        },
        [&](int p, int i) { shade_fragment_one(in, fragments, p, i); });
}

// fill_phong_triangle where the processor has eight lanes: the runs of
// eight at once, the pixels left over in batches of eight.
[[gnu::flatten]] LUMENORA_WIDE void fill_phong_triangle_wide(const TileVertex& a,
                                                             const TileVertex& b,
                                                             const TileVertex& c, RasterBand tile,
                                                             const TileInputs& inputs) {
    fill_tile_triangle_batched(
        a, b, c, tile, normal_depth_values, inputs.target.width,
        [&](int i, const F32x4* run) { phong_eight(inputs, i, run); },
        [&](PixelBatch8<F32x4>& batch) { phong_batch(inputs, batch); },
        [&](int i, const F32x4& v) { phong_one(inputs, i, v); });
}

// fill_phong_texture_triangle where the processor has eight lanes.
[[gnu::flatten]] LUMENORA_WIDE void
fill_phong_texture_triangle_wide(const TileVertex& a, const TileVertex& b, const TileVertex& c,
                                 RasterBand tile, const TileInputs& inputs) {
    fill_tile_triangle_batched(
        a, b, c, tile, tex_normal_values, inputs.target.width,
        [&](int i, const TexNormal* run) { phong_texture_eight(inputs, i, run); },
        [&](PixelBatch8<TexNormal>& batch) { phong_texture_batch(inputs, batch); },
        [&](int i, const TexNormal& v) { phong_texture_one(inputs, i, v); });
}
#endif

// The depth test of the triangle's fragments inside `tile`, each passing one
// kept: eight pixels at a time where inputs.wide, else one at a time.
template <typename ValuesOf>
void store_fragments(const TileVertex& a, const TileVertex& b, const TileVertex& c, RasterBand tile,
                     const TileInputs& inputs, TileFragments fragments, ValuesOf values_of) {
#if !defined(LUMENORA_SCALAR)
    if (inputs.wide) return store_fragments_wide(a, b, c, tile, inputs, fragments, values_of);
#endif
    using V = decltype(values_of(a));
    const int width = inputs.target.width, base = tile.top * width;
    fill_tile_triangle(a, b, c, tile, values_of, [&](int y, int x, const V& v) {
        store_fragment_one(inputs, fragments, base, y * width + x, v);
    });
}

} // namespace

[[gnu::flatten]] void fill_phong_triangle(const TileVertex& a, const TileVertex& b,
                                          const TileVertex& c, RasterBand tile,
                                          const TileInputs& inputs) {
#if !defined(LUMENORA_SCALAR)
    if (inputs.wide && worth_batching(a, b, c))
        return fill_phong_triangle_wide(a, b, c, tile, inputs);
#endif
    const int width = inputs.target.width;
    fill_tile_triangle4(
        a, b, c, tile, normal_depth_values,
        [&](int y, int x, F32x4 normal_depth) { phong_one(inputs, y * width + x, normal_depth); },
        [&](int y, int x, const F32x4* run, int groups) {
            const int i = y * width + x;
#if !defined(LUMENORA_SCALAR)
            if (groups == 2 && inputs.wide) return phong_eight(inputs, i, run);
#endif
            for (int g = 0; g < groups; ++g) phong_four(inputs, i + 4 * g, run + 4 * g);
        });
}

[[gnu::flatten]] void fill_phong_texture_triangle(const TileVertex& a, const TileVertex& b,
                                                  const TileVertex& c, RasterBand tile,
                                                  const TileInputs& inputs) {
#if !defined(LUMENORA_SCALAR)
    if (inputs.wide && worth_batching(a, b, c))
        return fill_phong_texture_triangle_wide(a, b, c, tile, inputs);
#endif
    const int width = inputs.target.width;
    fill_tile_triangle4(
        a, b, c, tile, tex_normal_values,
        [&](int y, int x, const TexNormal& v) { phong_texture_one(inputs, y * width + x, v); },
        [&](int y, int x, const TexNormal* run, int groups) {
            const int i = y * width + x;
#if !defined(LUMENORA_SCALAR)
            if (groups == 2 && inputs.wide) return phong_texture_eight(inputs, i, run);
#endif
            for (int g = 0; g < groups; ++g) phong_texture_four(inputs, i + 4 * g, run + 4 * g);
        });
}

void fill_phong_triangle_scalar(const TileVertex& a, const TileVertex& b, const TileVertex& c,
                                RasterBand tile, const TileInputs& inputs) {
    fill_tile_triangle(a, b, c, tile, normal_depth_values, [&](int y, int x, F32x4 v) {
        phong_one(inputs, y * inputs.target.width + x, v);
    });
}

void fill_phong_texture_triangle_scalar(const TileVertex& a, const TileVertex& b,
                                        const TileVertex& c, RasterBand tile,
                                        const TileInputs& inputs) {
    fill_tile_triangle(a, b, c, tile, tex_normal_values, [&](int y, int x, const TexNormal& v) {
        phong_texture_one(inputs, y * inputs.target.width + x, v);
    });
}

void store_phong_fragments(const TileVertex& a, const TileVertex& b, const TileVertex& c,
                           RasterBand tile, const TileInputs& inputs, TileFragments fragments) {
    store_fragments(a, b, c, tile, inputs, fragments, normal_depth_values);
}

void shade_phong_fragments(RasterBand tile, const TileInputs& inputs, TileFragments fragments) {
#if !defined(LUMENORA_SCALAR)
    if (inputs.wide) return shade_phong_fragments_wide(tile, inputs, fragments);
#endif
    for_each_tile_pixel(tile, inputs.target.width,
                        [&](int p, int i) { shade_phong_fragment_one(inputs, fragments, p, i); });
}

void store_phong_texture_fragments(const TileVertex& a, const TileVertex& b, const TileVertex& c,
                                   RasterBand tile, const TileInputs& inputs,
                                   TileFragments fragments) {
    store_fragments(a, b, c, tile, inputs, fragments, tex_normal_values);
}

void shade_phong_texture_fragments(RasterBand tile, const TileInputs& inputs,
                                   TileFragments fragments) {
#if !defined(LUMENORA_SCALAR)
    if (inputs.wide) return shade_fragments_wide(tile, inputs, fragments);
#endif
    for_each_tile_pixel(tile, inputs.target.width,
                        [&](int p, int i) { shade_fragment_one(inputs, fragments, p, i); });
}
