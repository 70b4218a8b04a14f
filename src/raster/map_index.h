#pragma once
// Addressing the 512 x 512 maps from fixed-point coordinates.

#include <algorithm>
#include <cstdint>

#include "core/simd.h"

inline constexpr int32_t kMapLast = 511;           // last row and column of a map
inline constexpr uint32_t kMapIndexMask = 0x3FFFF; // 262144 entries

// The entry of column s and row t, both 24.8, taken modulo 262144 so that any
// coordinates address the map.
inline uint32_t map_index(int32_t s, int32_t t) {
    return (uint32_t(t >> 8) * 512u + uint32_t(s >> 8)) & kMapIndexMask;
}

// map_index in the lanes: (t >> 8) x 512 is t with its fraction cleared,
// times 2.
inline I32x4 map_index4(I32x4 s, I32x4 t) {
    const I32x4 row = t & splat4(~0xFF);
    return (row + row + shift_right4(s, 8)) & splat4(int32_t(kMapIndexMask));
}

#if !defined(LUMENORA_SCALAR)
// map_index4 in eight lanes.
LUMENORA_WIDE inline I32x8 map_index8(I32x8 s, I32x8 t) {
    const I32x8 row = t & splat8(~0xFF);
    return (row + row + shift_right8(s, 8)) & splat8(int32_t(kMapIndexMask));
}

// True when every lane of `index` lies from `first`, the lower of lanes 0
// and 7, to `first` + `most` (7 at most), with `offset` each lane's distance
// from it, a lane number for a permute of eight words loaded from `first`: a
// span's neighbours on one map row, whose entries one load of a few words
// holds. A group's lanes step monotonically, so lane 0 or 7 is the lowest
// wherever the others are that near.
LUMENORA_WIDE inline bool near_entries8(I32x8 index, int most, uint32_t& first, __m256i& offset) {
    first = std::min(uint32_t(_mm256_cvtsi256_si32(index.v)),
                     uint32_t(_mm256_extract_epi32(index.v, 7)));
    offset = _mm256_sub_epi32(index.v, _mm256_set1_epi32(int32_t(first)));
    const __m256i within =
        _mm256_cmpeq_epi32(_mm256_min_epu32(offset, _mm256_set1_epi32(most)), offset);
    return _mm256_movemask_epi8(within) == -1;
}

// gather8 from a map by entries below 262144: where they lie within eight of
// the lowest (near_entries8), as they do along the rows of a magnified map,
// one load of those eight words and a permute in place of eight loads.
LUMENORA_WIDE inline I32x8 map_gather8(const uint32_t* map, I32x8 index) {
    uint32_t first;
    __m256i offset;
    if (near_entries8(index, 7, first, offset) && first <= kMapIndexMask + 1 - 8)
        return {_mm256_permutevar8x32_epi32(load8(map + first).v, offset)};
    return gather8(map, index);
}

// map_gather8 of two maps at the same entries, with one near test.
LUMENORA_WIDE inline void map_gather_pair8(const uint32_t* a, const uint32_t* b, I32x8 index,
                                           I32x8& from_a, I32x8& from_b) {
    uint32_t first;
    __m256i offset;
    if (near_entries8(index, 7, first, offset) && first <= kMapIndexMask + 1 - 8) {
        from_a = {_mm256_permutevar8x32_epi32(load8(a + first).v, offset)};
        from_b = {_mm256_permutevar8x32_epi32(load8(b + first).v, offset)};
        return;
    }
    from_a = gather8(a, index);
    from_b = gather8(b, index);
}
#endif
