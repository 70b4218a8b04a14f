#pragma once
// Four pixels' depth lists in lanes: where four neighbouring pixels own the
// same number C of slots, laid one list after another (as the mode-20 store
// lays a row's lists), the lists are turned so that layer[j] holds slot j of
// every pixel, lane k the pixel k, and turned back. Moves only, so every
// value keeps its bits.

#include <cstdint>
#include <cstring>

#include "core/simd.h"

// True when the four counts from counts[0] all equal c.
inline bool four_counts_equal(const uint8_t* counts, int c) {
    uint32_t four;
    std::memcpy(&four, counts, sizeof four);
    return four == uint32_t(c) * 0x01010101u;
}

// layer[j] = slot j of the four lists p[C k .. C k + C - 1], k = 0..3; C is
// 1, 2 or 4. Reads p[0 .. 4 C) only.
template <int C> inline void load_layers4(const float* p, F32x4 layer[C]) {
    static_assert(C == 1 || C == 2 || C == 4, "lists of 1, 2 or 4 slots");
    if constexpr (C == 1) {
        layer[0] = load4(p);
    } else if constexpr (C == 2) {
#if !defined(LUMENORA_SCALAR)
        const __m128 a = _mm_loadu_ps(p), b = _mm_loadu_ps(p + 4);
        layer[0] = {_mm_shuffle_ps(a, b, _MM_SHUFFLE(2, 0, 2, 0))};
        layer[1] = {_mm_shuffle_ps(a, b, _MM_SHUFFLE(3, 1, 3, 1))};
#else
        layer[0] = set4(p[0], p[2], p[4], p[6]);
        layer[1] = set4(p[1], p[3], p[5], p[7]);
#endif
    } else {
        for (int k = 0; k < 4; ++k) layer[k] = load4(p + 4 * k);
        transpose4(layer[0], layer[1], layer[2], layer[3]);
    }
}

// The inverse of load_layers4: writes p[0 .. 4 C) only.
template <int C> inline void store_layers4(float* p, const F32x4 layer[C]) {
    static_assert(C == 1 || C == 2 || C == 4, "lists of 1, 2 or 4 slots");
    if constexpr (C == 1) {
        store4(p, layer[0]);
    } else if constexpr (C == 2) {
#if !defined(LUMENORA_SCALAR)
        _mm_storeu_ps(p, _mm_unpacklo_ps(layer[0].v, layer[1].v));
        _mm_storeu_ps(p + 4, _mm_unpackhi_ps(layer[0].v, layer[1].v));
#else
        for (int k = 0; k < 4; ++k) {
            p[2 * k] = lane(layer[0], k);
            p[2 * k + 1] = lane(layer[1], k);
        }
#endif
    } else {
        F32x4 out[4] = {layer[0], layer[1], layer[2], layer[3]};
        transpose4(out[0], out[1], out[2], out[3]);
        for (int k = 0; k < 4; ++k) store4(p + 4 * k, out[k]);
    }
}

// The running slots of sixteen pixels: first[k] = slot + counts[0] + ... +
// counts[k - 1], or 0 where counts[k] is 0, for k = 0..15, the sums modulo
// 2^32. Returns slot + the sixteen counts.
inline uint32_t running_slots16(const uint8_t* counts, uint32_t slot, uint32_t* first) {
#if !defined(LUMENORA_SCALAR)
    const __m128i zero = _mm_setzero_si128();
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(counts));
    // sixteen empty pixels: no slots, the first slot unchanged
    if (_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, zero)) == 0xFFFF) {
        for (int q = 0; q < 4; ++q)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(first + 4 * q), zero);
        return slot;
    }
    const __m128i low = _mm_unpacklo_epi8(bytes, zero), high = _mm_unpackhi_epi8(bytes, zero);
    const __m128i quads[4] = {_mm_unpacklo_epi16(low, zero), _mm_unpackhi_epi16(low, zero),
                              _mm_unpacklo_epi16(high, zero), _mm_unpackhi_epi16(high, zero)};
    __m128i base = _mm_set1_epi32(int32_t(slot));
    for (int q = 0; q < 4; ++q) {
        // the sums of the counts up to each lane, that lane included
        __m128i sums = _mm_add_epi32(quads[q], _mm_slli_si128(quads[q], 4));
        sums = _mm_add_epi32(sums, _mm_slli_si128(sums, 8));
        const __m128i slots = _mm_add_epi32(base, _mm_sub_epi32(sums, quads[q]));
        const __m128i empty = _mm_cmpeq_epi32(quads[q], zero);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(first + 4 * q), _mm_andnot_si128(empty, slots));
        base = _mm_add_epi32(base, _mm_shuffle_epi32(sums, _MM_SHUFFLE(3, 3, 3, 3)));
    }
    return uint32_t(_mm_cvtsi128_si32(base));
#else
    for (int k = 0; k < 16; ++k) {
        first[k] = counts[k] ? slot : 0;
        slot += counts[k];
    }
    return slot;
#endif
}

#if !defined(LUMENORA_SCALAR)
// Per lane: mask ? a : b, for masks of all ones or all zeros a lane (a
// comparison's): one blend on each lane's top bit, where select8 blends
// byte by byte.
LUMENORA_WIDE inline F32x8 select_lanes8(I32x8 mask, F32x8 a, F32x8 b) {
    return {_mm256_blendv_ps(b.v, a.v, _mm256_castsi256_ps(mask.v))};
}
LUMENORA_WIDE inline I32x8 select_lanes8(I32x8 mask, I32x8 a, I32x8 b) {
    return as_int8(select_lanes8(mask, as_float8(a), as_float8(b)));
}

// True when the eight counts from counts[0] all equal c.
inline bool eight_counts_equal(const uint8_t* counts, int c) {
    uint64_t eight;
    std::memcpy(&eight, counts, sizeof eight);
    return eight == uint64_t(c) * 0x0101010101010101u;
}

// layer[j] = slot j of the eight four-slot lists at list[0 .. 7], lane k the
// list k.
LUMENORA_WIDE inline void load_four_slot_lists8(const float* const list[8], F32x8 layer[4]) {
    transpose8x4([list](int k) { return load4(list[k]); }, layer);
}

// load_layers4 of eight pixels: layer[j] = slot j of the eight lists
// p[C k .. C k + C - 1], k = 0..7; C is 1, 2 or 4. Reads p[0 .. 8 C) only.
template <int C> LUMENORA_WIDE inline void load_layers8(const float* p, F32x8 layer[C]) {
    static_assert(C == 1 || C == 2 || C == 4, "lists of 1, 2 or 4 slots");
    if constexpr (C == 1) {
        layer[0] = load8(p);
    } else if constexpr (C == 2) {
        // the pairs split within each half give pixels 0 1 4 5 | 2 3 6 7;
        // the middle quarters swapped put them in order
        const __m256 a = _mm256_loadu_ps(p), b = _mm256_loadu_ps(p + 8);
        for (int j = 0; j < 2; ++j) {
            const __m256 split = j == 0 ? _mm256_shuffle_ps(a, b, _MM_SHUFFLE(2, 0, 2, 0))
                                        : _mm256_shuffle_ps(a, b, _MM_SHUFFLE(3, 1, 3, 1));
            layer[j] = {_mm256_castpd_ps(_mm256_permute4x64_pd(_mm256_castps_pd(split), 0xD8))};
        }
    } else {
        const float* const list[8] = {p, p + 4, p + 8, p + 12, p + 16, p + 20, p + 24, p + 28};
        load_four_slot_lists8(list, layer);
    }
}

// The inverse of load_layers8: writes p[0 .. 8 C) only.
template <int C> LUMENORA_WIDE inline void store_layers8(float* p, const F32x8 layer[C]) {
    static_assert(C == 1 || C == 2 || C == 4, "lists of 1, 2 or 4 slots");
    if constexpr (C == 1) {
        store8(p, layer[0]);
    } else if constexpr (C == 2) {
        // the pairs joined within each half give pixels 0 1 4 5 and 2 3 6 7
        const __m256 low = _mm256_unpacklo_ps(layer[0].v, layer[1].v);
        const __m256 high = _mm256_unpackhi_ps(layer[0].v, layer[1].v);
        _mm256_storeu_ps(p, _mm256_permute2f128_ps(low, high, 0x20));
        _mm256_storeu_ps(p + 8, _mm256_permute2f128_ps(low, high, 0x31));
    } else {
        const __m256 t0 = _mm256_unpacklo_ps(layer[0].v, layer[1].v);
        const __m256 t1 = _mm256_unpacklo_ps(layer[2].v, layer[3].v);
        const __m256 t2 = _mm256_unpackhi_ps(layer[0].v, layer[1].v);
        const __m256 t3 = _mm256_unpackhi_ps(layer[2].v, layer[3].v);
        // row k: pixel k in the low half, pixel k + 4 in the high half
        const __m256 row[4] = {_mm256_shuffle_ps(t0, t1, _MM_SHUFFLE(1, 0, 1, 0)),
                               _mm256_shuffle_ps(t0, t1, _MM_SHUFFLE(3, 2, 3, 2)),
                               _mm256_shuffle_ps(t2, t3, _MM_SHUFFLE(1, 0, 1, 0)),
                               _mm256_shuffle_ps(t2, t3, _MM_SHUFFLE(3, 2, 3, 2))};
#pragma GCC unroll 4
        for (int k = 0; k < 4; ++k) {
            _mm_storeu_ps(p + 4 * k, _mm256_castps256_ps128(row[k]));
            _mm_storeu_ps(p + 4 * (k + 4), _mm256_extractf128_ps(row[k], 1));
        }
    }
}
#endif
