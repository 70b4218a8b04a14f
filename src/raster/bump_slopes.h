#pragma once
// The slopes of the bump_map, one word a map entry (bump_slopes), so that a
// bump span reads one word a pixel instead of four heights and their
// differences.

#include <cstdint>

#include "raster/map_index.h"

// Both bump_map slopes under map entry `index` in one word: gy = height above
// - height below in the high half, gx = height left - height right in the low
// half, each -255 .. 255. The heights are one ring of 262144 bytes: the left
// neighbour of column 0 is the last byte of the row above, the row above row
// 0 is row 511, and `index` is taken modulo 262144.
[[gnu::always_inline]] inline uint32_t slope_word(const uint8_t* heights, uint32_t index) {
    const uint32_t i = index & kMapIndexMask;
    const int gx = int(heights[(i - 1u) & kMapIndexMask]) - int(heights[(i + 1u) & kMapIndexMask]);
    const int gy =
        int(heights[(i - 512u) & kMapIndexMask]) - int(heights[(i + 512u) & kMapIndexMask]);
    return uint32_t(gy) << 16 | (uint32_t(gx) & 0xFFFFu);
}

// The gx of a slope word: its low half, sign-extended.
inline int slope_x(uint32_t word) {
    return int16_t(word & 0xFFFFu);
}

// The gy of a slope word: its high half, sign-extended.
inline int slope_y(uint32_t word) {
    return int32_t(word) >> 16;
}

// Writes slopes[i] = slope_word(heights, i) for i = 0 .. 262143. Both arrays
// hold 262144 entries and do not overlap. Every change to the heights must be
// followed by this call before a bump span reads the slopes.
void build_bump_slopes(const uint8_t* heights, uint32_t* slopes);
