#include "raster/glass_fill.h"

#include "raster/kept_fragments.h"
#include "raster/lane_batch.h"

#include "raster/tile_shading4.h"
#include "raster/tile_shading8.h"
#include "raster/tile_walk.h"

namespace {

// One light's mode-17 term: min((d diffuse + h) + ambient, 255), h the
// highlight term or 0.
F32x4 glass_term(F32x4 d, F32x4 h, F32x4 diffuse, F32x4 ambient) {
    return min4((d * diffuse + h) + ambient, splat4(255.0f));
}

// The mode-17 colour bytes of unit normal n.
uint32_t glass_colour(const TileLights& l, F32x4 n, bool front) {
    const F32x4 zero = splat4(0.0f);
    // n.z made non-negative: the sign bit of lane 2 cleared
    n = as_float4(as_int4(n) & set4(-1, -1, 0x7FFFFFFF, -1));
    const F32x4 d = light_dots(l, n);
    F32x4 h0 = zero, h1 = zero, h2 = zero;
    if (front) {
        const F32x4 d8 = power8(d);
        h0 = broadcast_lane<0>(d8) * l.specular[0];
        h1 = broadcast_lane<1>(d8) * l.specular[1];
        h2 = broadcast_lane<2>(d8) * l.specular[2];
    }
    F32x4 c = max4(zero, glass_term(broadcast_lane<0>(d), h0, l.diffuse[0], l.ambient[0]));
    c = max4(c, glass_term(broadcast_lane<1>(d), h1, l.diffuse[1], l.ambient[1]));
    c = max4(c, glass_term(broadcast_lane<2>(d), h2, l.diffuse[2], l.ambient[2]));
    return pack_bytes4(round4(c));
}

// The one-pixel kernels: the reference the four-pixel ones are held to.
// The pre-pass's depth test of view pixel i at depth z.
void depth_test_one(RasterTarget target, int i, float z) {
    if (z < load_depth(target.depth, i)) target.depth[i] = std::bit_cast<int32_t>(z);
}
auto depth_pixel(RasterTarget target) {
    return [target](int y, int x, float z) { depth_test_one(target, y * target.width + x, z); };
}

void glass_one(const TileInputs& in, int i, F32x4 normal_depth) {
    const RasterTarget target = in.target;
    const bool front = matches_depth(lane_at<3>(normal_depth), load_depth(target.depth, i));
    const uint32_t colour = glass_colour(in.lights, normalize3_fast(normal_depth), front);
    target.frame[i] = add_bytes_saturate(target.frame[i], colour);
}

auto glass_pixel(const TileInputs& in) {
    return [&in](int y, int x, F32x4 normal_depth) {
        glass_one(in, y * in.target.width + x, normal_depth);
    };
}

void glass_texture_one(const TileInputs& in, int i, const TexNormal& v) {
    const RasterTarget target = in.target;
    const bool front = matches_depth(lane_at<2>(v.tex), load_depth(target.depth, i));
    const F32x4 light = light_textured(in.lights, normalize3_fast(v.normal), front);
    const uint32_t colour = scaled_colour_bytes(light * bilinear_texel(in.texture, v.tex));
    target.frame[i] = add_bytes_saturate(target.frame[i], colour);
}

auto glass_texture_pixel(const TileInputs& in) {
    return [&in](int y, int x, const TexNormal& v) {
        glass_texture_one(in, y * in.target.width + x, v);
    };
}

// Four pixels of the depth pre-pass from index i: the stored depth takes z
// where z is less, lane by lane.
void depth_four(RasterTarget target, int i, F32x4 z) {
    int32_t* depth = target.depth + i;
    const F32x4 stored = as_float4(load4(depth));
    store4(depth, as_int4(select4(less4(z, stored), z, stored)));
}

// The mode-17 colour lanes (blue, green, red, top) of four unit normals n,
// the highlight term where `front` is all ones. A lane that is not front-most
// leaves the term out as glass_colour does (kNone) or adds +0 (kSome), which
// can only turn a -0 into +0 and rounds to the same byte.
template <Front kFront>
void glass_light4(const TileLights& lights, const Normals4& n, I32x4 front, F32x4 c[4]) {
    const F32x4 zero = splat4(0.0f), limit = splat4(255.0f);
    c[0] = c[1] = c[2] = c[3] = zero;
#pragma GCC unroll 3
    for (const TileLights::Splats& l : lights.splats) {
        const F32x4 d = light_dot4(l, n);
        const F32x4 d8 = power8(d);
#pragma GCC unroll 4
        for (int k = 0; k < 4; ++k) {
            F32x4 v = d * l.diffuse[k];
            if (kFront == Front::kAll) v = v + d8 * l.specular[k];
            if (kFront == Front::kSome) v = v + select4(front, d8 * l.specular[k], zero);
            c[k] = max4(c[k], min4(v + l.ambient[k], limit));
        }
    }
}

// Four pixels of mode 17 from index i, lane k the pixel i + k: glass_colour
// with its colour lanes (blue, green, red, top) as four vectors. The pixels
// add onto the frame in the order of the faces, as one by one: a group's
// lanes are four different pixels.
void glass_four(const TileInputs& in, int i, const F32x4* run) {
    const NormalDepth4 v = normal_depth_lanes(run);
    const I32x4 front = matches_depth4(v.depth, as_float4(load4(in.target.depth + i)));
    Normals4 n = unit_normals4(v.x, v.y, v.z);
    n.z = as_float4(as_int4(n.z) & splat4(0x7FFFFFFF));
    F32x4 c[4];
    switch (front_of(maskbits4(front), 0xF)) {
    case Front::kNone:
        glass_light4<Front::kNone>(in.lights, n, front, c);
        break;
    case Front::kAll:
        glass_light4<Front::kAll>(in.lights, n, front, c);
        break;
    case Front::kSome:
        glass_light4<Front::kSome>(in.lights, n, front, c);
        break;
    }
    add_pixels4(in.target.frame + i,
                pack_pixels4(round4(c[2]), round4(c[1]), round4(c[0]), round4(c[3])));
}

// Four pixels of mode 18 from index i: light_textured times bilinear_texel,
// lane by lane; the frame adds as in glass_four.
void glass_texture_four(const TileInputs& in, int i, const TexNormal* run) {
    const TexNormal4 v = tex_normal_lanes(run);
    const int front = maskbits4(matches_depth4(v.depth, as_float4(load4(in.target.depth + i))));
    F32x4 c[3];
    lit_texels4(in, v, front, c);
    add_pixels4(in.target.frame + i, scaled_colour_pixels4(c));
}

// The kept fragments of tile pixel p (view pixel i) lit and added as
// glass_one or glass_texture_one adds them; its count cleared.
void shade_glass_one(const TileInputs& in, KeptFragments kept, int p, int i) {
    shade_kept_pixel<F32x4>(kept, p, [&](F32x4 v) { glass_one(in, i, v); });
}
void shade_glass_texture_one(const TileInputs& in, KeptFragments kept, int p, int i) {
    shade_kept_pixel<TexNormal>(kept, p, [&](const TexNormal& v) { glass_texture_one(in, i, v); });
}

#if !defined(LUMENORA_SCALAR)
// glass_light4 with eight lanes.
template <Front kFront>
LUMENORA_WIDE void glass_light8(const TileLights& lights, const Normals8& n, I32x8 front,
                                F32x8 c[4]) {
    const F32x8 zero = splat8(0.0f), limit = splat8(255.0f);
    c[0] = c[1] = c[2] = c[3] = zero;
#pragma GCC unroll 3
    for (const TileLights::Splats8& l : lights.splats8) {
        const F32x8 d = light_dot8(l, n);
        const F32x8 d2 = d * d, d4 = d2 * d2, d8 = d4 * d4;
#pragma GCC unroll 4
        for (int k = 0; k < 4; ++k) {
            F32x8 v = d * load8(l.diffuse[k]);
            if (kFront == Front::kAll) v = v + d8 * load8(l.specular[k]);
            if (kFront == Front::kSome) v = v + select8(front, d8 * load8(l.specular[k]), zero);
            c[k] = max8(c[k], min8(v + load8(l.ambient[k]), limit));
        }
    }
}

// The unit normals of eight pixels' values with z made non-negative.
LUMENORA_WIDE inline Normals8 glass_normals8(const NormalDepth8& v) {
    Normals8 n = unit_normals8(v.x, v.y, v.z);
    n.z = as_float8(as_int8(n.z) & splat8(0x7FFFFFFF));
    return n;
}

// The glass colours of eight pixels, lane k the pixel with unit normal n's
// lane k (glass_normals8), front-most where front's lane k is all ones, into
// colour (handed back through a reference: a 256-bit value returned by a
// call that is not inlined loses its upper half); only the lanes whose bits
// are set in `lanes` are used.
LUMENORA_WIDE inline void glass_colours8(const TileInputs& in, I32x8 front, const Normals8& n,
                                         int lanes, I32x8& colour) {
    F32x8 c[4];
    switch (front_of(maskbits8(front) & lanes, lanes)) {
    case Front::kNone:
        glass_light8<Front::kNone>(in.lights, n, front, c);
        break;
    case Front::kAll:
        glass_light8<Front::kAll>(in.lights, n, front, c);
        break;
    case Front::kSome:
        glass_light8<Front::kSome>(in.lights, n, front, c);
        break;
    }
    colour = pack_pixels8(round8(c[2]), round8(c[1]), round8(c[0]), round8(c[3]));
}

// The same from the eight pixels' values v and stored depths.
LUMENORA_WIDE void glass_colours8(const TileInputs& in, const NormalDepth8& v, F32x8 stored,
                                  int lanes, I32x8& colour) {
    glass_colours8(in, matches_depth8(v.depth, stored), glass_normals8(v), lanes, colour);
}

// glass_four with eight lanes.
LUMENORA_WIDE void glass_eight(const TileInputs& in, int i, const F32x4* run) {
    I32x8 colour;
    glass_colours8(in, normal_depth_lanes8(run), as_float8(load8(in.target.depth + i)), 0xFF,
                   colour);
    add_pixels8(in.target.frame + i, colour);
}

// glass_eight of a batch of the triangle's left-over pixels.
LUMENORA_WIDE void glass_batch(const TileInputs& in, PixelBatch8<F32x4>& batch) {
    const int lanes = pad_batch(batch);
    const F32x8 stored = as_float8(gather_batch8(in.target.depth, batch.index));
    I32x8 colour;
    glass_colours8(in, normal_depth_lanes8(batch.values), stored, lanes, colour);
    add_batch_pixels8(in.target.frame, batch.index, colour, lanes);
}

// The mode-18 colours of eight pixels as glass_colours8 makes mode 17's from
// their (s, t) and unit normals n, front-most where bit k of `front` is set.
LUMENORA_WIDE inline void glass_texture_colours8(const TileInputs& in, F32x8 s, F32x8 t,
                                                 const Normals8& n, int front, I32x8& colour) {
    F32x8 c[3];
    lit_texels8(in, s, t, n, front, c);
    colour = scaled_colour_pixels8(c);
}

// The same from the eight pixels' values v and stored depths, only the lanes
// whose bits are set in `lanes` used.
LUMENORA_WIDE void glass_texture_colours8(const TileInputs& in, const TexNormal8& v, F32x8 stored,
                                          int lanes, I32x8& colour) {
    const int front = maskbits8(matches_depth8(v.depth, stored)) & lanes;
    glass_texture_colours8(in, v.s, v.t, unit_normals8(v.x, v.y, v.z), front, colour);
}

// glass_texture_four with eight lanes.
LUMENORA_WIDE void glass_texture_eight(const TileInputs& in, int i, const TexNormal* run) {
    I32x8 colour;
    glass_texture_colours8(in, tex_normal_lanes8(run), as_float8(load8(in.target.depth + i)), 0xFF,
                           colour);
    add_pixels8(in.target.frame + i, colour);
}

// glass_texture_eight of a batch of the triangle's left-over pixels.
LUMENORA_WIDE void glass_texture_batch(const TileInputs& in, PixelBatch8<TexNormal>& batch) {
    const int lanes = pad_batch(batch);
    const F32x8 stored = as_float8(gather_batch8(in.target.depth, batch.index));
    I32x8 colour;
    glass_texture_colours8(in, tex_normal_lanes8(batch.values), stored, lanes, colour);
    add_batch_pixels8(in.target.frame, batch.index, colour, lanes);
}

// depth_four with eight lanes.
LUMENORA_WIDE void depth_eight(RasterTarget target, int i, F32x8 z) {
    int32_t* depth = target.depth + i;
    const F32x8 stored = as_float8(load8(depth));
    store8(depth, as_int8(select8(less8(z, stored), z, stored)));
}

// depth_prepass_triangle where the processor has eight lanes.
[[gnu::flatten]] LUMENORA_WIDE void
depth_prepass_triangle_wide(const TileVertex& a, const TileVertex& b, const TileVertex& c,
                            RasterBand clip, RasterTarget target) {
    fill_tile_triangle_runs(a, b, c, without_row_zero(clip), depth_value, target.width,
                            depth_pixel(target), [&](int i, const float* run, int groups) {
                                if (groups == 2) return depth_eight(target, i, load8(run));
                                depth_four(target, i, load4(run));
                            });
}

// fill_glass_triangle where the processor has eight lanes: the runs of eight
// at once, the pixels left over in batches of eight.
[[gnu::flatten]] LUMENORA_WIDE void fill_glass_triangle_wide(const TileVertex& a,
                                                             const TileVertex& b,
                                                             const TileVertex& c, RasterBand tile,
                                                             const TileInputs& inputs) {
    fill_tile_triangle_batched(
        a, b, c, tile, normal_depth_values, inputs.target.width,
        [&](int i, const F32x4* run) { glass_eight(inputs, i, run); },
        [&](PixelBatch8<F32x4>& batch) { glass_batch(inputs, batch); },
        [&](int i, const F32x4& v) { glass_one(inputs, i, v); });
}

// fill_glass_texture_triangle where the processor has eight lanes: the runs
// of eight at once, the pixels left over in batches of eight.
[[gnu::flatten]] LUMENORA_WIDE void
fill_glass_texture_triangle_wide(const TileVertex& a, const TileVertex& b, const TileVertex& c,
                                 RasterBand tile, const TileInputs& inputs) {
    fill_tile_triangle_batched(
        a, b, c, tile, tex_normal_values, inputs.target.width,
        [&](int i, const TexNormal* run) { glass_texture_eight(inputs, i, run); },
        [&](PixelBatch8<TexNormal>& batch) { glass_texture_batch(inputs, batch); },
        [&](int i, const TexNormal& v) { glass_texture_one(inputs, i, v); });
}
// store_glass_fragments or store_glass_texture_fragments where the processor
// has eight lanes, values_of(vertex) the values kept.
template <typename ValuesOf>
[[gnu::flatten]] LUMENORA_WIDE bool
store_glass_wide(const TileVertex& a, const TileVertex& b, const TileVertex& c, RasterBand tile,
                 const TileInputs& in, KeptFragments kept, ValuesOf values_of) {
    using V = decltype(values_of(a));
    const int width = in.target.width;
    return keep_triangle_runs(
        a, b, c, tile, values_of, width, tile.top * width, kept,
        [&](int i, const V& v) { depth_test_one(in.target, i, fragment_depth(v)); },
        [&](int i, const V* run, int groups) {
            if (groups == 2) return depth_eight(in.target, i, fragment_depths8(run));
            depth_four(in.target, i, fragment_depths4(run));
        });
}

// The pre-pass depths of the eight pixels from view pixel i, which the
// kept fragments' front test reads.
LUMENORA_WIDE inline auto stored_depths8(const TileInputs& in) {
    return [&in](int i, int, uint64_t) LUMENORA_WIDE __attribute__((always_inline)) {
        return as_float8(load8(in.target.depth + i));
    };
}

// Eight pixels' mode-17 values ready to light.
struct GlassLanes8 {
    Normals8 n;
    I32x8 front;
};

// shade_glass_fragments where the processor has eight lanes.
[[gnu::flatten]] LUMENORA_WIDE void
shade_glass_fragments_wide(RasterBand tile, const TileInputs& in, KeptFragments kept) {
    shade_kept_wide<GlassLanes8>(
        tile, in, kept, 1, stored_depths8(in),
        [&](const F32x4* v, const F32x8& stored, GlassLanes8& out) {
            const NormalDepth8 values = normal_depth_lanes8(v);
            out = {glass_normals8(values), matches_depth8(values.depth, stored)};
        },
        [&](const GlassLanes8& v, int lanes, I32x8& colour) {
            glass_colours8(in, v.front, v.n, lanes, colour);
        },
        [&](int p, int i) { shade_glass_one(in, kept, p, i); });
}

// Eight pixels' mode-18 values ready to light: (s, t), the unit normals and
// the bits of the front-most lanes.
struct GlassTextureLanes8 {
    F32x8 s, t;
    Normals8 n;
    int front;
};

// shade_glass_texture_fragments where the processor has eight lanes.
[[gnu::flatten]] LUMENORA_WIDE void
shade_glass_texture_fragments_wide(RasterBand tile, const TileInputs& in, KeptFragments kept) {
    shade_kept_wide<GlassTextureLanes8>(
        tile, in, kept, 2, stored_depths8(in),
        [&](const F32x4* v, const F32x8& stored, GlassTextureLanes8& out) {
            const KeptTexLanes8 l = kept_tex_lanes8(v);
            out = {l.s, l.t, l.n, maskbits8(matches_depth8(l.depth, stored))};
        },
        [&](const GlassTextureLanes8& v, int lanes, I32x8& colour) {
            glass_texture_colours8(in, v.s, v.t, v.n, v.front & lanes, colour);
        },
        [&](int p, int i) { shade_glass_texture_one(in, kept, p, i); });
}

#endif

} // namespace

[[gnu::flatten]] void depth_prepass_triangle(const TileVertex& a, const TileVertex& b,
                                             const TileVertex& c, RasterBand clip,
                                             const TileInputs& inputs) {
    const RasterTarget target = inputs.target;
#if !defined(LUMENORA_SCALAR)
    if (inputs.wide) return depth_prepass_triangle_wide(a, b, c, clip, target);
#endif
    fill_tile_triangle_runs(a, b, c, without_row_zero(clip), depth_value, target.width,
                            depth_pixel(target), [&](int i, const float* run, int groups) {
                                for (int g = 0; g < groups; ++g)
                                    depth_four(target, i + 4 * g, load4(run + 4 * g));
                            });
}

void depth_prepass_triangle_scalar(const TileVertex& a, const TileVertex& b, const TileVertex& c,
                                   RasterBand clip, const TileInputs& inputs) {
    fill_tile_triangle(a, b, c, without_row_zero(clip), depth_value, depth_pixel(inputs.target));
}

[[gnu::flatten]] void fill_glass_triangle(const TileVertex& a, const TileVertex& b,
                                          const TileVertex& c, RasterBand tile,
                                          const TileInputs& inputs) {
#if !defined(LUMENORA_SCALAR)
    if (inputs.wide && worth_batching(a, b, c))
        return fill_glass_triangle_wide(a, b, c, tile, inputs);
#endif
    fill_tile_triangle_runs(a, b, c, tile, normal_depth_values, inputs.target.width,
                            glass_pixel(inputs), [&](int i, const F32x4* run, int groups) {
#if !defined(LUMENORA_SCALAR)
                                if (groups == 2 && inputs.wide) return glass_eight(inputs, i, run);
#endif
                                for (int g = 0; g < groups; ++g)
                                    glass_four(inputs, i + 4 * g, run + 4 * g);
                            });
}

void fill_glass_triangle_scalar(const TileVertex& a, const TileVertex& b, const TileVertex& c,
                                RasterBand tile, const TileInputs& inputs) {
    fill_tile_triangle(a, b, c, tile, normal_depth_values, glass_pixel(inputs));
}

[[gnu::flatten]] void fill_glass_texture_triangle(const TileVertex& a, const TileVertex& b,
                                                  const TileVertex& c, RasterBand tile,
                                                  const TileInputs& inputs) {
#if !defined(LUMENORA_SCALAR)
    if (inputs.wide && worth_batching(a, b, c))
        return fill_glass_texture_triangle_wide(a, b, c, tile, inputs);
#endif
    fill_tile_triangle_runs(a, b, c, tile, tex_normal_values, inputs.target.width,
                            glass_texture_pixel(inputs),
                            [&](int i, const TexNormal* run, int groups) {
#if !defined(LUMENORA_SCALAR)
                                if (groups == 2 && inputs.wide)
                                    return glass_texture_eight(inputs, i, run);
#endif
                                for (int g = 0; g < groups; ++g)
                                    glass_texture_four(inputs, i + 4 * g, run + 4 * g);
                            });
}

void fill_glass_texture_triangle_scalar(const TileVertex& a, const TileVertex& b,
                                        const TileVertex& c, RasterBand tile,
                                        const TileInputs& inputs) {
    fill_tile_triangle(a, b, c, tile, tex_normal_values, glass_texture_pixel(inputs));
}

// The kept fragments' depth test and store, eight pixels at a time where
// inputs.wide, else one at a time.
template <typename ValuesOf>
bool store_glass(const TileVertex& a, const TileVertex& b, const TileVertex& c, RasterBand tile,
                 const TileInputs& inputs, KeptFragments kept, ValuesOf values_of) {
#if !defined(LUMENORA_SCALAR)
    if (inputs.wide) return store_glass_wide(a, b, c, tile, inputs, kept, values_of);
#endif
    using V = decltype(values_of(a));
    const int width = inputs.target.width;
    return keep_triangle_pixels(
        a, b, c, tile, values_of, width, tile.top * width, kept,
        [&](int i, const V& v) { depth_test_one(inputs.target, i, fragment_depth(v)); });
}

bool store_glass_fragments(const TileVertex& a, const TileVertex& b, const TileVertex& c,
                           RasterBand tile, const TileInputs& inputs, KeptFragments kept) {
    return store_glass(a, b, c, tile, inputs, kept, normal_depth_values);
}

bool store_glass_texture_fragments(const TileVertex& a, const TileVertex& b, const TileVertex& c,
                                   RasterBand tile, const TileInputs& inputs, KeptFragments kept) {
    return store_glass(a, b, c, tile, inputs, kept, tex_normal_values);
}

void shade_glass_fragments(RasterBand tile, const TileInputs& inputs, KeptFragments kept) {
#if !defined(LUMENORA_SCALAR)
    if (inputs.wide) return shade_glass_fragments_wide(tile, inputs, kept);
#endif
    for_each_tile_pixel(tile, inputs.target.width,
                        [&](int p, int i) { shade_glass_one(inputs, kept, p, i); });
}

void shade_glass_texture_fragments(RasterBand tile, const TileInputs& inputs, KeptFragments kept) {
#if !defined(LUMENORA_SCALAR)
    if (inputs.wide) return shade_glass_texture_fragments_wide(tile, inputs, kept);
#endif
    for_each_tile_pixel(tile, inputs.target.width,
                        [&](int p, int i) { shade_glass_texture_one(inputs, kept, p, i); });
}
