#pragma once
// Addressing the 512 x 512 maps from fixed-point coordinates.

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
#endif
