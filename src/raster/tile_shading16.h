#pragma once
// The sixteen-pixel forms of the eight-pixel steps of raster/tile_shading8.h,
// for the kernels that light two groups of eight at once (builds with
// LUMENORA_WIDE_AVX512): lane k holds pixel k of the first group, lane 8 + k
// pixel k of the second, each through the eight-pixel step's operations, so
// that both give the same bits. Two runs of weighted transparency lit so ran
// about a tenth faster than one after the other in eight lanes.

#include <algorithm>
#include <cstdint>

#include "core/simd16.h"
#include "raster/map_index.h"
#include "raster/tile_shading8.h"

#if defined(LUMENORA_WIDE_AVX512)

struct Normals16 {
    F32x16 x, y, z;
};
LUMENORA_WIDE inline Normals16 join_normals16(const Normals8& first, const Normals8& second) {
    return {join16(first.x, second.x), join16(first.y, second.y), join16(first.z, second.z)};
}
LUMENORA_WIDE inline Normals16 unit_normals16(F32x16 x, F32x16 y, F32x16 z) {
    const F32x16 r = rsqrt_fast16((x * x + y * y) + z * z);
    return {x * r, y * r, z * r};
}

// A light's value in every lane, read from its eight-lane splat.
LUMENORA_WIDE inline F32x16 light_splat16(const float (&splat)[8]) {
    return splat16(splat[0]);
}

LUMENORA_WIDE inline F32x16 light_dot16(const TileLights::Splats8& light, const Normals16& n) {
    return (light_splat16(light.direction[0]) * n.x + light_splat16(light.direction[1]) * n.y) +
           light_splat16(light.direction[2]) * n.z;
}

// textured_light_lanes8 with sixteen lanes.
template <Front kFront>
LUMENORA_WIDE void textured_light_lanes16(const TileLights& lights, const Normals16& n,
                                          Mask16 front, F32x16 c[3]) {
    const F32x16 zero = splat16(0.0f);
    c[0] = c[1] = c[2] = zero;
#pragma GCC unroll 3
    for (const TileLights::Splats8& l : lights.splats8) {
        const F32x16 d = light_dot16(l, n);
        const F32x16 lit = max16(d, zero);
        const F32x16 d2 = d * d, d4 = d2 * d2, d8 = d4 * d4, d16 = d8 * d8;
#pragma GCC unroll 3
        for (int k = 0; k < 3; ++k) {
            F32x16 v = lit * light_splat16(l.diffuse[k]);
            if (kFront == Front::kAll) v = v + d16 * light_splat16(l.specular[k]);
            if (kFront == Front::kSome)
                v = v + select16(front, d16 * light_splat16(l.specular[k]), zero);
            c[k] = max16(c[k], v + light_splat16(l.ambient[k]));
        }
    }
#pragma GCC unroll 3
    for (int k = 0; k < 3; ++k) c[k] = min16(c[k], splat16(255.0f));
}

// textured_light8 with sixteen lanes: lane k highlighted where bit k of
// `highlight` is set.
LUMENORA_WIDE inline void textured_light16(const TileLights& lights, const Normals16& n,
                                           int highlight, F32x16 c[3]) {
    const Mask16 front = Mask16(highlight);
    switch (front_of(highlight, 0xFFFF)) {
    case Front::kNone:
        return textured_light_lanes16<Front::kNone>(lights, n, front, c);
    case Front::kAll:
        return textured_light_lanes16<Front::kAll>(lights, n, front, c);
    case Front::kSome:
        return textured_light_lanes16<Front::kSome>(lights, n, front, c);
    }
}

// texel_squares8 with sixteen lanes: where every lane's square starts within
// fourteen words of the lower of lanes 0 and 15, two loads of sixteen words
// and four permutes give them; else each group of eight's squares as
// texel_squares8 reads them.
LUMENORA_WIDE inline void texel_squares16(const uint32_t* texture, I32x16 index, I32x16& v00,
                                          I32x16& v10, I32x16& v01, I32x16& v11) {
    // the last first word whose sixteen words a row below end inside the map
    constexpr uint32_t kLastFirst = kMapIndexMask + 1 - 512 - 16;
    const uint32_t first =
        std::min(uint32_t(_mm_cvtsi128_si32(_mm512_castsi512_si128(index.v))),
                 uint32_t(_mm_extract_epi32(_mm512_extracti32x4_epi32(index.v, 3), 3)));
    const __m512i offset = _mm512_sub_epi32(index.v, _mm512_set1_epi32(int32_t(first)));
    if (_mm512_cmple_epu32_mask(offset, _mm512_set1_epi32(14)) == 0xFFFF && first <= kLastFirst) {
        const __m512i top = _mm512_loadu_si512(texture + first);
        const __m512i below = _mm512_loadu_si512(texture + first + 512);
        const __m512i next = _mm512_add_epi32(offset, _mm512_set1_epi32(1));
        v00 = {_mm512_permutexvar_epi32(offset, top)};
        v10 = {_mm512_permutexvar_epi32(next, top)};
        v01 = {_mm512_permutexvar_epi32(offset, below)};
        v11 = {_mm512_permutexvar_epi32(next, below)};
        return;
    }
    I32x8 a00, a10, a01, a11, b00, b10, b01, b11;
    texel_squares8(texture, first_half(index), a00, a10, a01, a11);
    texel_squares8(texture, second_half(index), b00, b10, b01, b11);
    v00 = join16(a00, b00);
    v10 = join16(a10, b10);
    v01 = join16(a01, b01);
    v11 = join16(a11, b11);
}

// bilinear_texels8 with sixteen lanes.
LUMENORA_WIDE inline void bilinear_texels16(const uint32_t* texture, F32x16 s, F32x16 t,
                                            F32x16 x[3]) {
    const F32x16 lo = splat16(0.0f), hi = splat16(510.0f), one = splat16(1.0f);
    const F32x16 sc = max16(min16(s, hi), lo), tc = max16(min16(t, hi), lo);
    const I32x16 si = truncate16(sc), ti = truncate16(tc);
    const F32x16 fs = sc - to_float16(si), ft = tc - to_float16(ti);
    const F32x16 gs = one - fs, gt = one - ft;
    const F32x16 w00 = gs * gt, w10 = fs * gt, w01 = gs * ft, w11 = fs * ft;
    I32x16 v00, v10, v01, v11;
    texel_squares16(texture, shift_left16<9>(ti) + si, v00, v10, v01, v11);
#pragma GCC unroll 3
    for (int k = 0; k < 3; ++k) {
        x[k] = ((byte_to_float16(v00, k) * w00 + byte_to_float16(v10, k) * w10) +
                byte_to_float16(v01, k) * w01) +
               byte_to_float16(v11, k) * w11;
    }
}

// lit_texels8 with sixteen lanes, from the pixels' (s, t) and unit normals n.
LUMENORA_WIDE inline void lit_texels16(const TileInputs& in, F32x16 s, F32x16 t, const Normals16& n,
                                       int highlight, F32x16 c[3]) {
    textured_light16(in.lights, n, highlight, c);
    F32x16 texel[3];
    bilinear_texels16(in.texture, s, t, texel);
    for (int k = 0; k < 3; ++k) c[k] = c[k] * texel[k];
}

// lit_texels16 of two groups of eight joined (lanes 0 .. 7 the first's),
// their normals made unit.
LUMENORA_WIDE inline void lit_texels_pair16(const TileInputs& in, const LitTexels8& first,
                                            const LitTexels8& second, F32x16 c[3]) {
    const Normals16 n = join_normals16(first.normal, second.normal);
    lit_texels16(in, join16(first.s, second.s), join16(first.t, second.t),
                 unit_normals16(n.x, n.y, n.z), first.highlight | second.highlight << 8, c);
}

// scaled_colour_pixels8 with sixteen lanes.
LUMENORA_WIDE inline I32x16 scaled_colour_pixels16(const F32x16 c[3]) {
    return pack_pixels16(round_shift16(c[2]), round_shift16(c[1]), round_shift16(c[0]));
}

// weighted_texel_pixels8 with sixteen lanes.
LUMENORA_WIDE inline I32x16 weighted_texel_pixels16(F32x16 c[3], F32x16 weight) {
    for (int k = 0; k < 3; ++k) c[k] = min16(c[k] * weight, splat16(65535.0f));
    return scaled_colour_pixels16(c);
}

#endif
