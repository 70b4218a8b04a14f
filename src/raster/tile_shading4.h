#pragma once
// The four-pixel forms of the tile_shading steps: lane k holds pixel k of a
// run of four, and every lane goes through the operations the one-pixel step
// applies to its pixel, in the same order, so that both give the same bits.

#include <cstdint>

#include "core/simd.h"
#include "raster/tile_shading.h"
#include "raster/tile_walk.h"

// Four pixels' normal_depth_values, lane k the pixel k.
struct NormalDepth4 {
    F32x4 x, y, z, depth;
};
inline NormalDepth4 normal_depth_lanes(const F32x4 run[4]) {
    NormalDepth4 v = {run[0], run[1], run[2], run[3]};
    transpose4(v.x, v.y, v.z, v.depth);
    return v;
}

// Four pixels' tex_normal_values, lane k the pixel k.
struct TexNormal4 {
    F32x4 s, t, depth;
    F32x4 x, y, z;
};
inline TexNormal4 tex_normal_lanes(const TexNormal run[4]) {
    F32x4 s = run[0].tex, t = run[1].tex, depth = run[2].tex, unused = run[3].tex;
    transpose4(s, t, depth, unused);
    F32x4 x = run[0].normal, y = run[1].normal, z = run[2].normal, w = run[3].normal;
    transpose4(x, y, z, w);
    return {s, t, depth, x, y, z};
}

// The fragment_depth of four runs' values, lane k the value k.
inline F32x4 fragment_depths4(const F32x4* run) {
    return normal_depth_lanes(run).depth;
}
inline F32x4 fragment_depths4(const TexNormal* run) {
    return tex_normal_lanes(run).depth;
}

// Lane k all ones where bit k of `bits` is set.
inline I32x4 lanes_of_bits(int bits) {
    return set4(-(bits & 1), -((bits >> 1) & 1), -((bits >> 2) & 1), -((bits >> 3) & 1));
}

// Per lane: mask ? a : b.
inline F32x4 select4(I32x4 mask, F32x4 a, F32x4 b) {
    return as_float4(select4(mask, as_int4(a), as_int4(b)));
}

// matches_depth of four pixels: all ones where z - 1.1 < stored <= z + 1.1.
inline I32x4 matches_depth4(F32x4 z, F32x4 stored) {
    const F32x4 tolerance = splat4(kFrontTolerance);
    return less4(z - tolerance, stored) & less_equal4(stored, z + tolerance);
}

// Four pixels' normals, lane k the pixel k: the four-pixel form of
// normalize3_fast, with the same operations lane by lane.
struct Normals4 {
    F32x4 x, y, z;
};
inline Normals4 unit_normals4(F32x4 x, F32x4 y, F32x4 z) {
    const F32x4 r = rsqrt_fast4((x * x + y * y) + z * z);
    return {x * r, y * r, z * r};
}

// Four pixels' light_dots for one light: (lx nx + ly ny) + lz nz.
inline F32x4 light_dot4(const TileLights::Splats& light, const Normals4& n) {
    return (light.direction[0] * n.x + light.direction[1] * n.y) + light.direction[2] * n.z;
}

// Bytes 0..2 of four pixels from their blue, green and red lanes, as
// scaled_colour_bytes makes them of one.
inline I32x4 scaled_colour_pixels4(const F32x4 c[3]) {
    return pack_pixels4(shift_right4(round4(c[2]), 8), shift_right4(round4(c[1]), 8),
                        shift_right4(round4(c[0]), 8));
}

// The four texels around (column[k], row[k]) of n pixels: t00 at the point,
// t10 right of it, t01 below, t11 below right.
template <int N>
void gather_texel_squares(const uint32_t* texture, const int32_t* column, const int32_t* row,
                          uint32_t t00[N], uint32_t t10[N], uint32_t t01[N], uint32_t t11[N]) {
#pragma GCC unroll 8
    for (int k = 0; k < N; ++k) {
        const uint32_t* p = texture + row[k] * 512 + column[k];
        t00[k] = p[0];
        t10[k] = p[1];
        t01[k] = p[512];
        t11[k] = p[513];
    }
}

// The bilinear_texel of four pixels, lane k the pixel k's (s, t): x[c] gets
// channel c (blue, green, red) with the same operations lane by lane.
inline void bilinear_texels4(const uint32_t* texture, F32x4 s, F32x4 t, F32x4 x[3]) {
    const F32x4 lo = splat4(0.0f), hi = splat4(510.0f), one = splat4(1.0f);
    const F32x4 sc = max4(min4(s, hi), lo), tc = max4(min4(t, hi), lo);
    const I32x4 si = truncate4(sc), ti = truncate4(tc);
    const F32x4 fs = sc - to_float4(si), ft = tc - to_float4(ti);
    const F32x4 gs = one - fs, gt = one - ft;
    const F32x4 w00 = gs * gt, w10 = fs * gt, w01 = gs * ft, w11 = fs * ft;
    int32_t column[4], row[4];
    store4(column, si);
    store4(row, ti);
    uint32_t t00[4], t10[4], t01[4], t11[4];
    gather_texel_squares<4>(texture, column, row, t00, t10, t01, t11);
    const I32x4 v00 = load4(t00), v10 = load4(t10), v01 = load4(t01), v11 = load4(t11);
    const I32x4 byte = splat4(0xFF);
#pragma GCC unroll 3
    for (int c = 0; c < 3; ++c) {
        auto channel = [&](I32x4 v) { return to_float4(shift_right4(v, 8 * c) & byte); };
        x[c] =
            ((channel(v00) * w00 + channel(v10) * w10) + channel(v01) * w01) + channel(v11) * w11;
    }
}

// Which lanes of a group are front-most (highlighted): none, all or some.
enum class Front { kNone, kAll, kSome };

// The front lanes of a group from its mask bits (`all` the bits of every lane).
inline Front front_of(int bits, int all) {
    return bits == 0 ? Front::kNone : bits == all ? Front::kAll : Front::kSome;
}

// light_textured of four pixels into c (blue, green, red), the highlight in
// the lanes where `front` is all ones. A lane without it leaves the term out
// as light_textured does (kNone) or adds +0 (kSome), which can only turn a
// -0 into +0 and rounds to the same byte.
template <Front kFront>
void textured_light_lanes(const TileLights& lights, const Normals4& n, I32x4 front, F32x4 c[3]) {
    const F32x4 zero = splat4(0.0f);
    c[0] = c[1] = c[2] = zero;
#pragma GCC unroll 3
    for (const TileLights::Splats& l : lights.splats) {
        const F32x4 d = light_dot4(l, n);
        const F32x4 lit = max4(d, zero);
        const F32x4 d16 = kFront == Front::kNone ? zero : power16(d);
#pragma GCC unroll 3
        for (int k = 0; k < 3; ++k) {
            F32x4 v = lit * l.diffuse[k];
            if (kFront == Front::kAll) v = v + d16 * l.specular[k];
            if (kFront == Front::kSome) v = v + select4(front, d16 * l.specular[k], zero);
            c[k] = max4(c[k], v + l.ambient[k]);
        }
    }
#pragma GCC unroll 3
    for (int k = 0; k < 3; ++k) c[k] = min4(c[k], splat4(255.0f));
}

// light_textured of four pixels, lane k highlighted where bit k of
// `highlight` is set.
inline void textured_light4(const TileLights& lights, const Normals4& n, int highlight,
                            F32x4 c[3]) {
    const I32x4 front = lanes_of_bits(highlight);
    switch (front_of(highlight, 0b1111)) {
    case Front::kNone:
        return textured_light_lanes<Front::kNone>(lights, n, front, c);
    case Front::kAll:
        return textured_light_lanes<Front::kAll>(lights, n, front, c);
    case Front::kSome:
        return textured_light_lanes<Front::kSome>(lights, n, front, c);
    }
}

// The light of four pixels of the textured transparent modes times their
// bilinear texels (light_textured x bilinear_texel), channel k in c[k].
inline void lit_texels4(const TileInputs& in, const TexNormal4& v, int highlight, F32x4 c[3]) {
    textured_light4(in.lights, unit_normals4(v.x, v.y, v.z), highlight, c);
    F32x4 texel[3];
    bilinear_texels4(in.texture, v.s, v.t, texel);
    for (int k = 0; k < 3; ++k) c[k] = c[k] * texel[k];
}

// weighted_texel_bytes of four pixels from lit_texels4's c, lane k weighted
// by weight's lane k.
inline I32x4 weighted_texel_pixels4(F32x4 c[3], F32x4 weight) {
    for (int k = 0; k < 3; ++k) c[k] = min4(c[k] * weight, splat4(65535.0f));
    return scaled_colour_pixels4(c);
}

// Adds four pixels' colour bytes to frame[0..3] with per-byte saturation,
// where `mask` is all ones; the other lanes keep their pixels.
inline void add_pixels4(uint32_t* frame, I32x4 colour, I32x4 mask) {
    const I32x4 old = load4(frame);
    store4(frame, select4(mask, add_bytes_saturate4(old, colour), old));
}
inline void add_pixels4(uint32_t* frame, I32x4 colour) {
    store4(frame, add_bytes_saturate4(load4(frame), colour));
}
