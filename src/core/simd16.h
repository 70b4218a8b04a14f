#pragma once
// Sixteen lanes (AVX-512) for the shading kernels that light two groups of
// eight at once, in builds with LUMENORA_WIDE_AVX512, where
// cpu_has_wide_lanes() already says the processor has them. Each helper is
// its eight-lane twin lane for lane, with the same instruction on twice the
// lanes, so that a lane gives the same bits either way. A sixteen-lane value
// is two groups of eight joined: lanes 0 .. 7 the first, 8 .. 15 the second.

#include "core/simd.h"

#if defined(LUMENORA_WIDE_AVX512)

struct F32x16 {
    __m512 v;
};
struct I32x16 {
    __m512i v;
};
// Bit k for lane k, as the comparisons give it.
using Mask16 = __mmask16;

LUMENORA_WIDE inline F32x16 join16(F32x8 first, F32x8 second) {
    return {_mm512_insertf32x8(_mm512_castps256_ps512(first.v), second.v, 1)};
}
LUMENORA_WIDE inline I32x16 join16(I32x8 first, I32x8 second) {
    return {_mm512_inserti64x4(_mm512_castsi256_si512(first.v), second.v, 1)};
}
// Lanes 0 .. 7 and 8 .. 15.
LUMENORA_WIDE inline I32x8 first_half(I32x16 a) {
    return {_mm512_castsi512_si256(a.v)};
}
LUMENORA_WIDE inline I32x8 second_half(I32x16 a) {
    return {_mm512_extracti64x4_epi64(a.v, 1)};
}

LUMENORA_WIDE inline F32x16 splat16(float a) {
    return {_mm512_set1_ps(a)};
}
LUMENORA_WIDE inline I32x16 splat16(int32_t a) {
    return {_mm512_set1_epi32(a)};
}
LUMENORA_WIDE inline F32x16 operator+(F32x16 a, F32x16 b) {
    return {_mm512_add_ps(a.v, b.v)};
}
LUMENORA_WIDE inline F32x16 operator-(F32x16 a, F32x16 b) {
    return {_mm512_sub_ps(a.v, b.v)};
}
LUMENORA_WIDE inline F32x16 operator*(F32x16 a, F32x16 b) {
    return {_mm512_mul_ps(a.v, b.v)};
}
// As min8 and max8: the second operand where either is NaN.
LUMENORA_WIDE inline F32x16 min16(F32x16 a, F32x16 b) {
    return {_mm512_min_ps(a.v, b.v)};
}
LUMENORA_WIDE inline F32x16 max16(F32x16 a, F32x16 b) {
    return {_mm512_max_ps(a.v, b.v)};
}
// 1 / sqrt(a), correctly rounded, as rsqrt_fast8.
LUMENORA_WIDE inline F32x16 rsqrt_fast16(F32x16 a) {
    return {_mm512_div_ps(_mm512_set1_ps(1.0f), _mm512_sqrt_ps(a.v))};
}
// Per lane: the bit of `mask` ? a : b.
LUMENORA_WIDE inline F32x16 select16(Mask16 mask, F32x16 a, F32x16 b) {
    return {_mm512_mask_blend_ps(mask, b.v, a.v)};
}
// Each lane truncated toward zero, as truncate8.
LUMENORA_WIDE inline I32x16 truncate16(F32x16 a) {
    return {_mm512_cvttps_epi32(a.v)};
}
LUMENORA_WIDE inline F32x16 to_float16(I32x16 a) {
    return {_mm512_cvtepi32_ps(a.v)};
}
// Each lane rounded to nearest (ties to even) and shifted right by 8 with
// sign, as round_shift8.
LUMENORA_WIDE inline I32x16 round_shift16(F32x16 a) {
    return {_mm512_srai_epi32(_mm512_cvtps_epi32(a.v), 8)};
}
LUMENORA_WIDE inline I32x16 operator+(I32x16 a, I32x16 b) {
    return {_mm512_add_epi32(a.v, b.v)};
}
template <int kBits> LUMENORA_WIDE inline I32x16 shift_left16(I32x16 a) {
    return {_mm512_slli_epi32(a.v, kBits)};
}
// Byte `byte` (0 .. 3) of each lane as a float, as byte_to_float8.
LUMENORA_WIDE inline F32x16 byte_to_float16(I32x16 a, int byte) {
    // one byte shuffle a 128-bit quarter, as the eight-lane form's in each half
    const __m512i pick =
        _mm512_add_epi32(_mm512_set1_epi32(int32_t(0x80808000u) + byte),
                         _mm512_setr_epi32(0, 4, 8, 12, 0, 4, 8, 12, 0, 4, 8, 12, 0, 4, 8, 12));
    return {_mm512_cvtepi32_ps(_mm512_shuffle_epi8(a.v, pick))};
}
// pack_pixels8 with sixteen lanes: the same packs and interleaves, each
// within its 128-bit quarter; the top bytes 0.
LUMENORA_WIDE inline I32x16 pack_pixels16(I32x16 red, I32x16 green, I32x16 blue) {
    const __m512i blue_green = _mm512_packs_epi32(blue.v, green.v);
    const __m512i red_top = _mm512_packs_epi32(red.v, _mm512_setzero_si512());
    const __m512i planes = _mm512_packus_epi16(blue_green, red_top);
    const __m512i br = _mm512_unpacklo_epi8(planes, _mm512_bsrli_epi128(planes, 8));
    return {_mm512_unpacklo_epi8(br, _mm512_bsrli_epi128(br, 8))};
}

#endif
