#pragma once
// Four-lane vectors: a thin wrapper over SSE2 intrinsics, with a scalar twin
// of every helper (core/simd_scalar.h, namespace scalar) that gives the same
// bits; the scalar build (LUMENORA_SCALAR) uses the twins instead.
// Fillers and transforms call these helpers, never the intrinsics.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "core/simd_scalar.h"

#if !defined(LUMENORA_SCALAR)
#include <emmintrin.h>
#endif

// The reciprocal and the reciprocal square root, both exact: the hardware
// estimate instructions give different bits on different vendors' CPUs, the
// exact values the same bits on every machine for a few more cycles.
inline float rcp_fast(float x) {
    return 1.0f / x;
}
inline float rsqrt_fast(float x) {
    return 1.0f / std::sqrt(x);
}

#if !defined(LUMENORA_SCALAR)

struct F32x4 {
    __m128 v;
};
struct I32x4 {
    __m128i v;
};

inline F32x4 load4(const float* p) {
    return {_mm_loadu_ps(p)};
}
inline void store4(float* p, F32x4 a) {
    _mm_storeu_ps(p, a.v);
}
inline F32x4 set4(float a, float b, float c, float d) {
    return {_mm_setr_ps(a, b, c, d)};
}
inline F32x4 splat4(float a) {
    return {_mm_set1_ps(a)};
}
inline F32x4 operator+(F32x4 a, F32x4 b) {
    return {_mm_add_ps(a.v, b.v)};
}
inline F32x4 operator-(F32x4 a, F32x4 b) {
    return {_mm_sub_ps(a.v, b.v)};
}
inline F32x4 operator*(F32x4 a, F32x4 b) {
    return {_mm_mul_ps(a.v, b.v)};
}
inline F32x4 operator/(F32x4 a, F32x4 b) {
    return {_mm_div_ps(a.v, b.v)};
}
inline F32x4 min4(F32x4 a, F32x4 b) {
    return {_mm_min_ps(a.v, b.v)};
}
inline F32x4 max4(F32x4 a, F32x4 b) {
    return {_mm_max_ps(a.v, b.v)};
}
inline float lane(F32x4 a, int i) {
    alignas(16) float f[4];
    _mm_store_ps(f, a.v);
    return f[i];
}

inline I32x4 load4(const int32_t* p) {
    return {_mm_loadu_si128(reinterpret_cast<const __m128i*>(p))};
}
inline void store4(int32_t* p, I32x4 a) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), a.v);
}
inline I32x4 set4(int32_t a, int32_t b, int32_t c, int32_t d) {
    return {_mm_setr_epi32(a, b, c, d)};
}
inline I32x4 splat4(int32_t a) {
    return {_mm_set1_epi32(a)};
}
inline I32x4 operator+(I32x4 a, I32x4 b) {
    return {_mm_add_epi32(a.v, b.v)};
}
inline I32x4 operator-(I32x4 a, I32x4 b) {
    return {_mm_sub_epi32(a.v, b.v)};
}
// Lanes of all ones where a < b (signed), zero elsewhere.
inline I32x4 less4(I32x4 a, I32x4 b) {
    return {_mm_cmplt_epi32(a.v, b.v)};
}
// Each lane shifted right with sign.
inline I32x4 shift_right4(I32x4 a, int bits) {
    return {_mm_sra_epi32(a.v, _mm_cvtsi32_si128(bits))};
}
// Each lane shifted left, the bits shifted out lost.
inline I32x4 shift_left4(I32x4 a, int bits) {
    return {_mm_sll_epi32(a.v, _mm_cvtsi32_si128(bits))};
}
// Per lane: mask ? a : b.
inline I32x4 select4(I32x4 mask, I32x4 a, I32x4 b) {
    return {_mm_or_si128(_mm_and_si128(mask.v, a.v), _mm_andnot_si128(mask.v, b.v))};
}
// One bit per lane, lane 0 in bit 0: set where the lane's top bit is set.
inline int maskbits4(I32x4 mask) {
    return _mm_movemask_ps(_mm_castsi128_ps(mask.v));
}
inline int32_t lane(I32x4 a, int i) {
    alignas(16) int32_t n[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(n), a.v);
    return n[i];
}
// Rounds each lane to nearest, ties to even (the conversion of the SSE unit).
inline I32x4 round4(F32x4 a) {
    return {_mm_cvtps_epi32(a.v)};
}
inline F32x4 to_float4(I32x4 a) {
    return {_mm_cvtepi32_ps(a.v)};
}
// The same 128 bits seen as the other lane type.
inline F32x4 as_float4(I32x4 a) {
    return {_mm_castsi128_ps(a.v)};
}
inline I32x4 as_int4(F32x4 a) {
    return {_mm_castps_si128(a.v)};
}
// Lanes of all ones where a < b (ordered: a NaN lane gives zero).
inline I32x4 less4(F32x4 a, F32x4 b) {
    return {_mm_castps_si128(_mm_cmplt_ps(a.v, b.v))};
}
// The low byte of each lane clamped to 0..255, lane 0 in the lowest byte.
inline uint32_t pack_bytes4(I32x4 a) {
    const __m128i words = _mm_packs_epi32(a.v, a.v);
    return uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(words, words)));
}
// Byte by byte (a x b) >> 8: the blend of two pixels.
inline uint32_t multiply_bytes(uint32_t a, uint32_t b) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i wa = _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(a)), zero);
    const __m128i wb = _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(b)), zero);
    const __m128i product = _mm_srli_epi16(_mm_mullo_epi16(wa, wb), 8);
    return uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(product, product)));
}
// All sixteen bytes a - b, stopping at 0.
inline I32x4 subtract_bytes_saturate4(I32x4 a, I32x4 b) {
    return {_mm_subs_epu8(a.v, b.v)};
}
// Lane i all ones where byte i of `bytes` is 0, zero elsewhere.
inline I32x4 zero_byte_lanes4(uint32_t bytes) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i b = _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(bytes)), zero);
    return {_mm_cmpeq_epi32(_mm_unpacklo_epi16(b, zero), zero)};
}
// Byte i of `texel` times (lane i >> 8), shifted right by 8: a pixel lit by
// four 24.8 channels, each lane holding 0 .. 255 x 256 + 255.
inline uint32_t scale_bytes(uint32_t texel, I32x4 channels) {
    const __m128i whole = _mm_srai_epi32(channels.v, 8);
    const __m128i factor = _mm_packs_epi32(whole, whole);
    const __m128i t = _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(texel)), _mm_setzero_si128());
    const __m128i product = _mm_srli_epi16(_mm_mullo_epi16(t, factor), 8);
    return uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(product, product)));
}
// Lanes of all ones where a == b, zero elsewhere.
inline I32x4 equal4(I32x4 a, I32x4 b) {
    return {_mm_cmpeq_epi32(a.v, b.v)};
}
// multiply_bytes lane by lane: four pixel blends.
inline I32x4 multiply_bytes4(I32x4 a, I32x4 b) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i lo = _mm_mullo_epi16(_mm_unpacklo_epi8(a.v, zero), _mm_unpacklo_epi8(b.v, zero));
    const __m128i hi = _mm_mullo_epi16(_mm_unpackhi_epi8(a.v, zero), _mm_unpackhi_epi8(b.v, zero));
    return {_mm_packus_epi16(_mm_srli_epi16(lo, 8), _mm_srli_epi16(hi, 8))};
}
// scale_bytes lane by lane: lane i is texel i lit by the 24.8 channels
// (blue i, green i, red i, 0), so its top byte is 0.
inline I32x4 scale_bytes4(I32x4 texels, I32x4 blue, I32x4 green, I32x4 red) {
    const __m128i zero = _mm_setzero_si128();
    // b0..b3 g0..g3 and r0..r3 0000 as i16, then two interleaves give the
    // factors b g r 0 of pixels 0 and 1, and of pixels 2 and 3
    const __m128i bg = _mm_packs_epi32(_mm_srai_epi32(blue.v, 8), _mm_srai_epi32(green.v, 8));
    const __m128i r = _mm_packs_epi32(_mm_srai_epi32(red.v, 8), zero);
    const __m128i br = _mm_unpacklo_epi16(bg, r);
    const __m128i g = _mm_unpackhi_epi16(bg, zero);
    const __m128i lo =
        _mm_mullo_epi16(_mm_unpacklo_epi8(texels.v, zero), _mm_unpacklo_epi16(br, g));
    const __m128i hi =
        _mm_mullo_epi16(_mm_unpackhi_epi8(texels.v, zero), _mm_unpackhi_epi16(br, g));
    return {_mm_packus_epi16(_mm_srli_epi16(lo, 8), _mm_srli_epi16(hi, 8))};
}
// Byte by byte a - b, stopping at 0.
inline uint32_t subtract_bytes_saturate(uint32_t a, uint32_t b) {
    return uint32_t(
        _mm_cvtsi128_si32(_mm_subs_epu8(_mm_cvtsi32_si128(int(a)), _mm_cvtsi32_si128(int(b)))));
}

// Stores lanes 0..2 only: twelve bytes, so that workers filling neighbouring
// ranges of a 3-vector array never write each other's elements.
inline void store3(float* p, F32x4 a) {
    _mm_storel_pi(reinterpret_cast<__m64*>(p), a.v);
    _mm_store_ss(p + 2, _mm_movehl_ps(a.v, a.v));
}

inline I32x4 operator&(I32x4 a, I32x4 b) {
    return {_mm_and_si128(a.v, b.v)};
}
inline I32x4 operator|(I32x4 a, I32x4 b) {
    return {_mm_or_si128(a.v, b.v)};
}
// Pixels 0xTTRRGGBB from four lanes of whole channel values, each clamped to
// 0..255 (saturating packs: to i16, then to u8).
inline I32x4 pack_pixels4(I32x4 red, I32x4 green, I32x4 blue, I32x4 top) {
    const __m128i blue_green = _mm_packs_epi32(blue.v, green.v);
    const __m128i red_top = _mm_packs_epi32(red.v, top.v);
    // bytes b0..b3 g0..g3 r0..r3 t0..t3, then two interleaves give b g r t a pixel
    const __m128i planes = _mm_packus_epi16(blue_green, red_top);
    const __m128i br = _mm_unpacklo_epi8(planes, _mm_srli_si128(planes, 8));
    return {_mm_unpacklo_epi8(br, _mm_srli_si128(br, 8))};
}
// The same with the top byte 0: pixels 0x00RRGGBB.
inline I32x4 pack_pixels4(I32x4 red, I32x4 green, I32x4 blue) {
    return pack_pixels4(red, green, blue, {_mm_setzero_si128()});
}
inline I32x4 load4(const uint32_t* p) {
    return {_mm_loadu_si128(reinterpret_cast<const __m128i*>(p))};
}
inline void store4(uint32_t* p, I32x4 a) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), a.v);
}

// Sixteen bytes, for per-byte work on groups of four pixels.
struct U8x16 {
    __m128i v;
};
inline U8x16 load16(const uint32_t* p) {
    return {_mm_loadu_si128(reinterpret_cast<const __m128i*>(p))};
}
inline void store16(uint32_t* p, U8x16 a) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), a.v);
}
// Per-byte average rounded up: (a + b + 1) / 2.
inline U8x16 avg16(U8x16 a, U8x16 b) {
    return {_mm_avg_epu8(a.v, b.v)};
}
// Per-byte a - 1, stopping at 0.
inline U8x16 decrement16(U8x16 a) {
    return {_mm_subs_epu8(a.v, _mm_set1_epi8(1))};
}

#else

// the operators are found with their lane types
using scalar::as_float4;
using scalar::as_int4;
using scalar::avg16;
using scalar::decrement16;
using scalar::equal4;
using scalar::F32x4;
using scalar::I32x4;
using scalar::lane;
using scalar::less4;
using scalar::load16;
using scalar::load4;
using scalar::maskbits4;
using scalar::max4;
using scalar::min4;
using scalar::multiply_bytes;
using scalar::multiply_bytes4;
using scalar::pack_bytes4;
using scalar::pack_pixels4;
using scalar::round4;
using scalar::scale_bytes;
using scalar::scale_bytes4;
using scalar::select4;
using scalar::set4;
using scalar::shift_left4;
using scalar::shift_right4;
using scalar::splat4;
using scalar::store16;
using scalar::store3;
using scalar::store4;
using scalar::subtract_bytes_saturate;
using scalar::subtract_bytes_saturate4;
using scalar::to_float4;
using scalar::U8x16;
using scalar::zero_byte_lanes4;

#endif

// ---------------------------------------------------------------------------
// Per-pixel lighting: dot products, the reciprocal square root, lane
// broadcasts, float masks, texel bytes as floats and saturating byte sums.
// Each helper has its scalar twin in core/simd_scalar.h.

#if !defined(LUMENORA_SCALAR)

// All four lanes (a0 b0 + a1 b1) + a2 b2; lane 3 of both is ignored.
inline F32x4 dot3(F32x4 a, F32x4 b) {
    const __m128 p = _mm_mul_ps(a.v, b.v);
    const __m128 x = _mm_shuffle_ps(p, p, _MM_SHUFFLE(0, 0, 0, 0));
    const __m128 y = _mm_shuffle_ps(p, p, _MM_SHUFFLE(1, 1, 1, 1));
    const __m128 z = _mm_shuffle_ps(p, p, _MM_SHUFFLE(2, 2, 2, 2));
    return {_mm_add_ps(_mm_add_ps(x, y), z)};
}
// Lane i: (x_i n0 + y_i n1) + z_i n2, the dot product of n with the vector
// (x_i, y_i, z_i): four dot products from rows that hold the vectors' x, y, z.
inline F32x4 dot3_rows(F32x4 x, F32x4 y, F32x4 z, F32x4 n) {
    const __m128 nx = _mm_shuffle_ps(n.v, n.v, _MM_SHUFFLE(0, 0, 0, 0));
    const __m128 ny = _mm_shuffle_ps(n.v, n.v, _MM_SHUFFLE(1, 1, 1, 1));
    const __m128 nz = _mm_shuffle_ps(n.v, n.v, _MM_SHUFFLE(2, 2, 2, 2));
    return {_mm_add_ps(_mm_add_ps(_mm_mul_ps(x.v, nx), _mm_mul_ps(y.v, ny)), _mm_mul_ps(z.v, nz))};
}
// 1 / sqrt(a) lane by lane, correctly rounded: the same bits on every machine.
inline F32x4 rsqrt_fast4(F32x4 a) {
    return {_mm_div_ps(_mm_set1_ps(1.0f), _mm_sqrt_ps(a.v))};
}
// Lane I in all four lanes.
template <int I> inline F32x4 broadcast_lane(F32x4 a) {
    return {_mm_shuffle_ps(a.v, a.v, _MM_SHUFFLE(I, I, I, I))};
}
// Lane I as a float, without a trip through memory.
template <int I> inline float lane_at(F32x4 a) {
    return _mm_cvtss_f32(broadcast_lane<I>(a).v);
}
// Rows a, b, c, d turned into columns: on return a holds lane 0 of the four
// inputs, b lane 1, c lane 2 and d lane 3. Exact (moves only).
inline void transpose4(F32x4& a, F32x4& b, F32x4& c, F32x4& d) {
    _MM_TRANSPOSE4_PS(a.v, b.v, c.v, d.v);
}
// Lanes of all ones where a <= b (a NaN lane gives zero).
inline I32x4 less_equal4(F32x4 a, F32x4 b) {
    return {_mm_castps_si128(_mm_cmple_ps(a.v, b.v))};
}
// Each lane truncated toward zero; out-of-range and NaN lanes give
// 0x80000000.
inline I32x4 truncate4(F32x4 a) {
    return {_mm_cvttps_epi32(a.v)};
}
// Byte i of `bytes` as the float lane i.
inline F32x4 bytes_to_float4(uint32_t bytes) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i b = _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(bytes)), zero);
    return {_mm_cvtepi32_ps(_mm_unpacklo_epi16(b, zero))};
}
// Byte by byte a + b, stopping at 255.
inline uint32_t add_bytes_saturate(uint32_t a, uint32_t b) {
    return uint32_t(
        _mm_cvtsi128_si32(_mm_adds_epu8(_mm_cvtsi32_si128(int(a)), _mm_cvtsi32_si128(int(b)))));
}
// All sixteen bytes a + b, stopping at 255.
inline U8x16 add_bytes_saturate16(U8x16 a, U8x16 b) {
    return {_mm_adds_epu8(a.v, b.v)};
}
// The sum of the sixteen bytes.
inline uint32_t sum_bytes16(U8x16 a) {
    const __m128i sums = _mm_sad_epu8(a.v, _mm_setzero_si128());
    return uint32_t(_mm_cvtsi128_si32(_mm_add_epi32(sums, _mm_srli_si128(sums, 8))));
}
// add_bytes_saturate of four pixels, lane by lane.
inline I32x4 add_bytes_saturate4(I32x4 a, I32x4 b) {
    return {_mm_adds_epu8(a.v, b.v)};
}

#else

using scalar::add_bytes_saturate;
using scalar::add_bytes_saturate16;
using scalar::add_bytes_saturate4;
using scalar::broadcast_lane;
using scalar::bytes_to_float4;
using scalar::dot3;
using scalar::dot3_rows;
using scalar::lane_at;
using scalar::less_equal4;
using scalar::rsqrt_fast4;
using scalar::sum_bytes16;
using scalar::transpose4;
using scalar::truncate4;

#endif

// n times the reciprocal square root of n.n over lanes 0..2 (all four lanes
// scaled): a unit vector from an interpolated normal. A zero vector gives NaN
// lanes.
inline F32x4 normalize3_fast(F32x4 n) {
    return n * rsqrt_fast4(dot3(n, n));
}

// The four lanes v, v + step, v + 2 step, v + 3 step, wrapping as single
// additions would.
inline I32x4 ramp4(int32_t v, int32_t step) {
    const uint32_t u = uint32_t(v), d = uint32_t(step);
    return set4(int32_t(u), int32_t(u + d), int32_t(u + 2 * d), int32_t(u + 3 * d));
}

// Lane i is table[index lane i]: four loads, for the map reads of four
// pixels. Every index must lie inside the table.
inline I32x4 gather4(const uint32_t* table, I32x4 index) {
    alignas(16) uint32_t i[4]; // unsigned: no sign extension of the offsets
    store4(i, index);
    return set4(int32_t(table[i[0]]), int32_t(table[i[1]]), int32_t(table[i[2]]),
                int32_t(table[i[3]]));
}

// Sixteen bytes from or to any address (one unaligned vector move).
inline U8x16 load16(const uint8_t* p) {
    U8x16 r;
    std::memcpy(&r, p, 16);
    return r;
}
inline void store16(uint8_t* p, U8x16 a) {
    std::memcpy(p, &a, 16);
}

// ---------------------------------------------------------------------------
// Eight lanes (AVX2) for the wide tile kernels. Each helper carries the target
// attribute, so only functions marked LUMENORA_WIDE use them, and only after
// cpu_has_wide_lanes() said yes; everything else stays SSE2. No fused
// multiply-add (the build forbids contracting): every product and sum rounds
// as the four-lane helpers' do, lane for lane, and the eight-lane kernels give
// the four-lane kernels' bits. Built with LUMENORA_WIDE_AVX512 they take the
// AVX-512 encodings of the same 256-bit operations, for their 32 registers.
#if !defined(LUMENORA_SCALAR)
// GCC 12 warns of the AVX-512 intrinsics' own undefined operands wherever
// they are inlined; the warning is about the header, not our code.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"
#endif
#include <immintrin.h>
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

#if defined(LUMENORA_WIDE_AVX512)
#define LUMENORA_WIDE __attribute__((target("avx2,avx512f,avx512vl,avx512bw,avx512dq")))

// True when the processor runs the eight-lane helpers.
inline bool cpu_has_wide_lanes() {
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("avx512vl") &&
           __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512dq");
}
#else
#define LUMENORA_WIDE __attribute__((target("avx2")))

inline bool cpu_has_wide_lanes() {
    return __builtin_cpu_supports("avx2");
}
#endif

struct F32x8 {
    __m256 v;
};
struct I32x8 {
    __m256i v;
};

LUMENORA_WIDE inline F32x8 splat8(float a) {
    return {_mm256_set1_ps(a)};
}
LUMENORA_WIDE inline I32x8 splat8(int32_t a) {
    return {_mm256_set1_epi32(a)};
}
LUMENORA_WIDE inline F32x8 load8(const float* p) {
    return {_mm256_loadu_ps(p)};
}
LUMENORA_WIDE inline void store8(float* p, F32x8 a) {
    _mm256_storeu_ps(p, a.v);
}
LUMENORA_WIDE inline F32x8 operator+(F32x8 a, F32x8 b) {
    return {_mm256_add_ps(a.v, b.v)};
}
LUMENORA_WIDE inline F32x8 operator-(F32x8 a, F32x8 b) {
    return {_mm256_sub_ps(a.v, b.v)};
}
LUMENORA_WIDE inline F32x8 operator*(F32x8 a, F32x8 b) {
    return {_mm256_mul_ps(a.v, b.v)};
}
// As minps and maxps: the second operand where either is NaN.
LUMENORA_WIDE inline F32x8 min8(F32x8 a, F32x8 b) {
    return {_mm256_min_ps(a.v, b.v)};
}
LUMENORA_WIDE inline F32x8 max8(F32x8 a, F32x8 b) {
    return {_mm256_max_ps(a.v, b.v)};
}
// 1 / sqrt(a), correctly rounded, as rsqrt_fast4.
LUMENORA_WIDE inline F32x8 rsqrt_fast8(F32x8 a) {
    return {_mm256_div_ps(_mm256_set1_ps(1.0f), _mm256_sqrt_ps(a.v))};
}
// Lanes of all ones where a < b (ordered, as less4).
LUMENORA_WIDE inline I32x8 less8(F32x8 a, F32x8 b) {
    return {_mm256_castps_si256(_mm256_cmp_ps(a.v, b.v, _CMP_LT_OS))};
}
// Lanes of all ones where a <= b (as less_equal4).
LUMENORA_WIDE inline I32x8 less_equal8(F32x8 a, F32x8 b) {
    return {_mm256_castps_si256(_mm256_cmp_ps(a.v, b.v, _CMP_LE_OS))};
}
LUMENORA_WIDE inline I32x8 operator&(I32x8 a, I32x8 b) {
    return {_mm256_and_si256(a.v, b.v)};
}
LUMENORA_WIDE inline I32x8 operator|(I32x8 a, I32x8 b) {
    return {_mm256_or_si256(a.v, b.v)};
}
// add_bytes_saturate of eight pixels.
LUMENORA_WIDE inline I32x8 add_bytes_saturate8(I32x8 a, I32x8 b) {
    return {_mm256_adds_epu8(a.v, b.v)};
}
LUMENORA_WIDE inline int maskbits8(I32x8 mask) {
    return _mm256_movemask_ps(_mm256_castsi256_ps(mask.v));
}
LUMENORA_WIDE inline I32x8 load8(const int32_t* p) {
    return {_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p))};
}
LUMENORA_WIDE inline I32x8 load8(const uint32_t* p) {
    return {_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p))};
}
LUMENORA_WIDE inline void store8(int32_t* p, I32x8 a) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), a.v);
}
LUMENORA_WIDE inline void store8(uint32_t* p, I32x8 a) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), a.v);
}
// Per lane: mask ? a : b.
LUMENORA_WIDE inline I32x8 select8(I32x8 mask, I32x8 a, I32x8 b) {
    return {_mm256_blendv_epi8(b.v, a.v, mask.v)};
}
LUMENORA_WIDE inline F32x8 as_float8(I32x8 a) {
    return {_mm256_castsi256_ps(a.v)};
}
LUMENORA_WIDE inline I32x8 as_int8(F32x8 a) {
    return {_mm256_castps_si256(a.v)};
}
// Four lanes of lo, then four of hi.
LUMENORA_WIDE inline F32x8 join8(F32x4 lo, F32x4 hi) {
    return {_mm256_insertf128_ps(_mm256_castps128_ps256(lo.v), hi.v, 1)};
}
// Four lanes of lo, then four of hi.
LUMENORA_WIDE inline I32x8 join8(I32x4 lo, I32x4 hi) {
    return {_mm256_inserti128_si256(_mm256_castsi128_si256(lo.v), hi.v, 1)};
}
// Eight rows of four lanes, row(k) for k = 0..7, as four vectors of eight:
// lane k of out[c] is lane c of row k (transpose4 of rows 0..3 and of rows
// 4..7, each in its half).
template <typename Row> LUMENORA_WIDE inline void transpose8x4(Row&& row, F32x8 out[4]) {
    __m256 r[4];
    for (int k = 0; k < 4; ++k)
        r[k] = _mm256_insertf128_ps(_mm256_castps128_ps256(row(k).v), row(k + 4).v, 1);
    const __m256 t0 = _mm256_unpacklo_ps(r[0], r[1]), t1 = _mm256_unpackhi_ps(r[0], r[1]);
    const __m256 t2 = _mm256_unpacklo_ps(r[2], r[3]), t3 = _mm256_unpackhi_ps(r[2], r[3]);
    out[0] = {_mm256_shuffle_ps(t0, t2, _MM_SHUFFLE(1, 0, 1, 0))};
    out[1] = {_mm256_shuffle_ps(t0, t2, _MM_SHUFFLE(3, 2, 3, 2))};
    out[2] = {_mm256_shuffle_ps(t1, t3, _MM_SHUFFLE(1, 0, 1, 0))};
    out[3] = {_mm256_shuffle_ps(t1, t3, _MM_SHUFFLE(3, 2, 3, 2))};
}
// Each lane rounded to nearest (ties to even), as round4.
LUMENORA_WIDE inline I32x8 round8(F32x8 a) {
    return {_mm256_cvtps_epi32(a.v)};
}
// Each lane rounded to nearest (ties to even) and shifted right by 8 with
// sign: round4 and shift_right4 lane for lane.
LUMENORA_WIDE inline I32x8 round_shift8(F32x8 a) {
    return {_mm256_srai_epi32(_mm256_cvtps_epi32(a.v), 8)};
}
// Each lane truncated toward zero, as truncate4.
LUMENORA_WIDE inline I32x8 truncate8(F32x8 a) {
    return {_mm256_cvttps_epi32(a.v)};
}
LUMENORA_WIDE inline F32x8 to_float8(I32x8 a) {
    return {_mm256_cvtepi32_ps(a.v)};
}
// Byte `byte` of each lane as a float.
LUMENORA_WIDE inline F32x8 byte_to_float8(I32x8 a, int byte) {
    // one byte shuffle: byte `byte` of each lane to its lowest, zeros above
    const __m256i pick = _mm256_add_epi32(_mm256_set1_epi32(int32_t(0x80808000u) + byte),
                                          _mm256_setr_epi32(0, 4, 8, 12, 0, 4, 8, 12));
    return {_mm256_cvtepi32_ps(_mm256_shuffle_epi8(a.v, pick))};
}
// pack_pixels4 of each half: the same packs and interleaves, each within its
// half.
LUMENORA_WIDE inline I32x8 pack_pixels8(I32x8 red, I32x8 green, I32x8 blue, I32x8 top) {
    const __m256i blue_green = _mm256_packs_epi32(blue.v, green.v);
    const __m256i red_top = _mm256_packs_epi32(red.v, top.v);
    const __m256i planes = _mm256_packus_epi16(blue_green, red_top);
    const __m256i br = _mm256_unpacklo_epi8(planes, _mm256_srli_si256(planes, 8));
    return {_mm256_unpacklo_epi8(br, _mm256_srli_si256(br, 8))};
}
LUMENORA_WIDE inline I32x8 pack_pixels8(I32x8 red, I32x8 green, I32x8 blue) {
    return pack_pixels8(red, green, blue, {_mm256_setzero_si256()});
}

// Integer lanes for the eight-pixel spans, each as its four-lane twin lane
// for lane: sums wrap, shifts and compares are signed.
LUMENORA_WIDE inline I32x8 operator+(I32x8 a, I32x8 b) {
    return {_mm256_add_epi32(a.v, b.v)};
}
LUMENORA_WIDE inline I32x8 operator-(I32x8 a, I32x8 b) {
    return {_mm256_sub_epi32(a.v, b.v)};
}
// Lanes of all ones where a < b (signed), as less4.
LUMENORA_WIDE inline I32x8 less8(I32x8 a, I32x8 b) {
    return {_mm256_cmpgt_epi32(b.v, a.v)};
}
// Lanes of all ones where a == b, as equal4.
LUMENORA_WIDE inline I32x8 equal8(I32x8 a, I32x8 b) {
    return {_mm256_cmpeq_epi32(a.v, b.v)};
}
LUMENORA_WIDE inline I32x8 shift_right8(I32x8 a, int bits) {
    return {_mm256_sra_epi32(a.v, _mm_cvtsi32_si128(bits))};
}
LUMENORA_WIDE inline I32x8 shift_left8(I32x8 a, int bits) {
    return {_mm256_sll_epi32(a.v, _mm_cvtsi32_si128(bits))};
}
// The eight lanes v, v + step, ..., v + 7 step, wrapping as single additions
// would (as ramp4).
LUMENORA_WIDE inline I32x8 ramp8(int32_t v, int32_t step) {
    const __m256i k = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    return {_mm256_add_epi32(_mm256_set1_epi32(v), _mm256_mullo_epi32(_mm256_set1_epi32(step), k))};
}
LUMENORA_WIDE inline I32x8 set8(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f,
                                int32_t g, int32_t h) {
    return {_mm256_setr_epi32(a, b, c, d, e, f, g, h)};
}
// Lanes 0 .. 3.
LUMENORA_WIDE inline I32x4 low_half(I32x8 a) {
    return {_mm256_castsi256_si128(a.v)};
}
// multiply_bytes4 of each half: eight pixel blends.
LUMENORA_WIDE inline I32x8 multiply_bytes8(I32x8 a, I32x8 b) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i lo =
        _mm256_mullo_epi16(_mm256_unpacklo_epi8(a.v, zero), _mm256_unpacklo_epi8(b.v, zero));
    const __m256i hi =
        _mm256_mullo_epi16(_mm256_unpackhi_epi8(a.v, zero), _mm256_unpackhi_epi8(b.v, zero));
    return {_mm256_packus_epi16(_mm256_srli_epi16(lo, 8), _mm256_srli_epi16(hi, 8))};
}
// scale_bytes4 of each half: the same packs and interleaves, each within its
// half.
LUMENORA_WIDE inline I32x8 scale_bytes8(I32x8 texels, I32x8 blue, I32x8 green, I32x8 red) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i bg =
        _mm256_packs_epi32(_mm256_srai_epi32(blue.v, 8), _mm256_srai_epi32(green.v, 8));
    const __m256i r = _mm256_packs_epi32(_mm256_srai_epi32(red.v, 8), zero);
    const __m256i br = _mm256_unpacklo_epi16(bg, r);
    const __m256i g = _mm256_unpackhi_epi16(bg, zero);
    const __m256i lo =
        _mm256_mullo_epi16(_mm256_unpacklo_epi8(texels.v, zero), _mm256_unpacklo_epi16(br, g));
    const __m256i hi =
        _mm256_mullo_epi16(_mm256_unpackhi_epi8(texels.v, zero), _mm256_unpackhi_epi16(br, g));
    return {_mm256_packus_epi16(_mm256_srli_epi16(lo, 8), _mm256_srli_epi16(hi, 8))};
}
// All thirty-two bytes a - b, stopping at 0.
LUMENORA_WIDE inline I32x8 subtract_bytes_saturate8(I32x8 a, I32x8 b) {
    return {_mm256_subs_epu8(a.v, b.v)};
}
// Lane i all ones where byte i of `bytes` is 0, zero elsewhere (as
// zero_byte_lanes4).
LUMENORA_WIDE inline I32x8 zero_byte_lanes8(uint64_t bytes) {
    const __m256i b = _mm256_cvtepu8_epi32(_mm_cvtsi64_si128(int64_t(bytes)));
    return {_mm256_cmpeq_epi32(b, _mm256_setzero_si256())};
}
// Lane i is table[index lane i], as gather4: eight loads, which beat the
// gather instruction on the spans' rows. Every index must lie inside the
// table.
LUMENORA_WIDE inline I32x8 gather8(const uint32_t* table, I32x8 index) {
    alignas(32) uint32_t i[8]; // unsigned: no sign extension of the offsets
    store8(i, index);
    return set8(int32_t(table[i[0]]), int32_t(table[i[1]]), int32_t(table[i[2]]),
                int32_t(table[i[3]]), int32_t(table[i[4]]), int32_t(table[i[5]]),
                int32_t(table[i[6]]), int32_t(table[i[7]]));
}
// Lane k of first = table[index[k] + offset], of second = the word after
// it: one eight-byte load a lane for both, which beats two gathers. Every
// word read must lie inside the table.
LUMENORA_WIDE inline void gather_pairs8(const uint32_t* table, const uint32_t index[8], int offset,
                                        I32x8& first, I32x8& second) {
    auto pair = [table, index, offset](int k, int l) {
        const __m128 lo = _mm_castsi128_ps(
            _mm_loadl_epi64(reinterpret_cast<const __m128i*>(table + index[k] + offset)));
        return _mm_loadh_pi(lo, reinterpret_cast<const __m64*>(table + index[l] + offset));
    };
    // lanes (0, 1, 4, 5) and (2, 3, 6, 7), each lane's two words side by side
    const __m256 a = _mm256_insertf128_ps(_mm256_castps128_ps256(pair(0, 1)), pair(4, 5), 1);
    const __m256 b = _mm256_insertf128_ps(_mm256_castps128_ps256(pair(2, 3)), pair(6, 7), 1);
    first = {_mm256_castps_si256(_mm256_shuffle_ps(a, b, _MM_SHUFFLE(2, 0, 2, 0)))};
    second = {_mm256_castps_si256(_mm256_shuffle_ps(a, b, _MM_SHUFFLE(3, 1, 3, 1)))};
}

// body(std::true_type{}) compiled for eight lanes with everything it calls
// inlined: a filler's walk, set-up and rows in one function, in place of a
// call into the eight-lane span routine for every row.
template <typename Body> [[gnu::flatten]] LUMENORA_WIDE void call_wide(Body& body) {
    body(std::true_type{});
}
#else
inline bool cpu_has_wide_lanes() {
    return false;
}
#endif

// body(std::true_type{}) compiled for eight lanes where the processor has
// them (call_wide), else body(std::false_type{}): the body takes `wide` and
// hands wide.value on.
template <typename Body> [[gnu::always_inline]] inline void with_widest_lanes(Body&& body) {
#if !defined(LUMENORA_SCALAR)
    if (cpu_has_wide_lanes()) return call_wide(body);
#endif
    body(std::false_type{});
}
