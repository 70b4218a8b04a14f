#pragma once
// The eight-pixel forms of the four-pixel steps of raster/tile_shading4.h, for
// the kernels that run only where cpu_has_wide_lanes(): lane k holds pixel k
// of a run of eight and goes through the four-pixel step's operations, lane
// for lane, so that both give the same bits.

#include <cstdint>

#include "core/simd.h"
#include "raster/map_index.h"
#include "raster/tile_shading4.h"

#if !defined(LUMENORA_SCALAR)

// Eight pixels' normal_depth_values, lane k the pixel k.
struct NormalDepth8 {
    F32x8 x, y, z, depth;
};
LUMENORA_WIDE inline NormalDepth8 normal_depth_lanes8(const F32x4 run[8]) {
    F32x8 v[4];
    transpose8x4([run](int k) { return run[k]; }, v);
    return {v[0], v[1], v[2], v[3]};
}

// Eight pixels' tex_normal_values, lane k the pixel k.
struct TexNormal8 {
    F32x8 s, t, depth;
    F32x8 x, y, z;
};
LUMENORA_WIDE inline TexNormal8 tex_normal_lanes8(const TexNormal run[8]) {
    F32x8 tex[4], normal[4];
    transpose8x4([run](int k) { return run[k].tex; }, tex);
    transpose8x4([run](int k) { return run[k].normal; }, normal);
    return {tex[0], tex[1], tex[2], normal[0], normal[1], normal[2]};
}

// fragment_depths4 with eight lanes.
LUMENORA_WIDE inline F32x8 fragment_depths8(const F32x4* run) {
    return normal_depth_lanes8(run).depth;
}
LUMENORA_WIDE inline F32x8 fragment_depths8(const TexNormal* run) {
    F32x8 tex[4];
    transpose8x4([run](int k) { return run[k].tex; }, tex);
    return tex[2];
}

// Lane k all ones where bit k of `bits` is set.
LUMENORA_WIDE inline I32x8 lanes_of_bits8(int bits) {
    const I32x8 bit = set8(1, 2, 4, 8, 16, 32, 64, 128);
    return equal8(splat8(int32_t(bits)) & bit, bit);
}

// Per lane: mask ? a : b.
LUMENORA_WIDE inline F32x8 select8(I32x8 mask, F32x8 a, F32x8 b) {
    return as_float8(select8(mask, as_int8(a), as_int8(b)));
}

LUMENORA_WIDE inline I32x8 matches_depth8(F32x8 z, F32x8 stored) {
    const F32x8 tolerance = splat8(kFrontTolerance);
    return less8(z - tolerance, stored) & less_equal8(stored, z + tolerance);
}

struct Normals8 {
    F32x8 x, y, z;
};
LUMENORA_WIDE inline Normals8 unit_normals8(F32x8 x, F32x8 y, F32x8 z) {
    const F32x8 r = rsqrt_fast8((x * x + y * y) + z * z);
    return {x * r, y * r, z * r};
}

LUMENORA_WIDE inline F32x8 light_dot8(const TileLights::Splats8& light, const Normals8& n) {
    return (load8(light.direction[0]) * n.x + load8(light.direction[1]) * n.y) +
           load8(light.direction[2]) * n.z;
}

// textured_light_lanes with eight lanes.
template <Front kFront>
LUMENORA_WIDE void textured_light_lanes8(const TileLights& lights, const Normals8& n, I32x8 front,
                                         F32x8 c[3]) {
    const F32x8 zero = splat8(0.0f);
    c[0] = c[1] = c[2] = zero;
#pragma GCC unroll 3
    for (const TileLights::Splats8& l : lights.splats8) {
        const F32x8 d = light_dot8(l, n);
        const F32x8 lit = max8(d, zero);
        const F32x8 d2 = d * d, d4 = d2 * d2, d8 = d4 * d4, d16 = d8 * d8;
#pragma GCC unroll 3
        for (int k = 0; k < 3; ++k) {
            F32x8 v = lit * load8(l.diffuse[k]);
            if (kFront == Front::kAll) v = v + d16 * load8(l.specular[k]);
            if (kFront == Front::kSome) v = v + select8(front, d16 * load8(l.specular[k]), zero);
            c[k] = max8(c[k], v + load8(l.ambient[k]));
        }
    }
#pragma GCC unroll 3
    for (int k = 0; k < 3; ++k) c[k] = min8(c[k], splat8(255.0f));
}

// textured_light4 with eight lanes: lane k highlighted where bit k of
// `highlight` is set.
LUMENORA_WIDE inline void textured_light8(const TileLights& lights, const Normals8& n,
                                          int highlight, F32x8 c[3]) {
    const I32x8 front = lanes_of_bits8(highlight);
    switch (front_of(highlight, 0xFF)) {
    case Front::kNone:
        return textured_light_lanes8<Front::kNone>(lights, n, front, c);
    case Front::kAll:
        return textured_light_lanes8<Front::kAll>(lights, n, front, c);
    case Front::kSome:
        return textured_light_lanes8<Front::kSome>(lights, n, front, c);
    }
}

// Lane k's square of texture words from entry index[k] (0 .. 510 in both
// coordinates): v00 that word, v10 the next, v01 and v11 the two a row below.
// Where every lane's square starts within six words of the lowest's
// (near_entries8), two loads of eight words and four permutes give them;
// else each lane's two pairs are read.
LUMENORA_WIDE inline void texel_squares8(const uint32_t* texture, I32x8 index, I32x8& v00,
                                         I32x8& v10, I32x8& v01, I32x8& v11) {
    // the last first word whose eight words a row below end inside the map
    constexpr uint32_t kLastFirst = kMapIndexMask + 1 - 512 - 8;
    uint32_t first;
    __m256i offset;
    if (near_entries8(index, 6, first, offset) && first <= kLastFirst) {
        const __m256i top = load8(texture + first).v, below = load8(texture + first + 512).v;
        const __m256i next = _mm256_add_epi32(offset, _mm256_set1_epi32(1));
        v00 = {_mm256_permutevar8x32_epi32(top, offset)};
        v10 = {_mm256_permutevar8x32_epi32(top, next)};
        v01 = {_mm256_permutevar8x32_epi32(below, offset)};
        v11 = {_mm256_permutevar8x32_epi32(below, next)};
        return;
    }
    alignas(32) uint32_t entries[8]; // unsigned: no sign extension of the offsets
    store8(entries, index);
    gather_pairs8(texture, entries, 0, v00, v10);
    gather_pairs8(texture, entries, 512, v01, v11);
}

// bilinear_texels4 with eight lanes.
LUMENORA_WIDE inline void bilinear_texels8(const uint32_t* texture, F32x8 s, F32x8 t, F32x8 x[3]) {
    const F32x8 lo = splat8(0.0f), hi = splat8(510.0f), one = splat8(1.0f);
    const F32x8 sc = max8(min8(s, hi), lo), tc = max8(min8(t, hi), lo);
    const I32x8 si = truncate8(sc), ti = truncate8(tc);
    const F32x8 fs = sc - to_float8(si), ft = tc - to_float8(ti);
    const F32x8 gs = one - fs, gt = one - ft;
    const F32x8 w00 = gs * gt, w10 = fs * gt, w01 = gs * ft, w11 = fs * ft;
    I32x8 v00, v10, v01, v11;
    texel_squares8(texture, shift_left8(ti, 9) + si, v00, v10, v01, v11);
#pragma GCC unroll 3
    for (int k = 0; k < 3; ++k) {
        x[k] = ((byte_to_float8(v00, k) * w00 + byte_to_float8(v10, k) * w10) +
                byte_to_float8(v01, k) * w01) +
               byte_to_float8(v11, k) * w11;
    }
}

// lit_texels4 with eight lanes, from the pixels' (s, t) and unit normals n.
LUMENORA_WIDE inline void lit_texels8(const TileInputs& in, F32x8 s, F32x8 t, const Normals8& n,
                                      int highlight, F32x8 c[3]) {
    textured_light8(in.lights, n, highlight, c);
    F32x8 texel[3];
    bilinear_texels8(in.texture, s, t, texel);
    for (int k = 0; k < 3; ++k) c[k] = c[k] * texel[k];
}
LUMENORA_WIDE inline void lit_texels8(const TileInputs& in, const TexNormal8& v, int highlight,
                                      F32x8 c[3]) {
    lit_texels8(in, v.s, v.t, unit_normals8(v.x, v.y, v.z), highlight, c);
}

// Eight pixels ready to light with their texels: (s, t), the normals (not
// yet unit: a pair of groups makes theirs unit in sixteen lanes) and the bits
// of the highlighted lanes.
struct LitTexels8 {
    F32x8 s, t;
    Normals8 normal;
    int highlight;
};

// scaled_colour_pixels4 with eight lanes.
LUMENORA_WIDE inline I32x8 scaled_colour_pixels8(const F32x8 c[3]) {
    return pack_pixels8(round_shift8(c[2]), round_shift8(c[1]), round_shift8(c[0]));
}

// weighted_texel_pixels4 with eight lanes.
LUMENORA_WIDE inline I32x8 weighted_texel_pixels8(F32x8 c[3], F32x8 weight) {
    for (int k = 0; k < 3; ++k) c[k] = min8(c[k] * weight, splat8(65535.0f));
    return scaled_colour_pixels8(c);
}

// add_pixels4 with eight lanes.
LUMENORA_WIDE inline void add_pixels8(uint32_t* frame, I32x8 colour, I32x8 mask) {
    const I32x8 old = load8(frame);
    store8(frame, select8(mask, add_bytes_saturate8(old, colour), old));
}
LUMENORA_WIDE inline void add_pixels8(uint32_t* frame, I32x8 colour) {
    store8(frame, add_bytes_saturate8(load8(frame), colour));
}

#endif
