/*
 * Models vector registers as plain arrays, so that each operation can be followed lane by lane.
 * Comparisons give integer lanes of -1 or 0, and select4, the bitwise operators and maskbits4 take
 * those as masks. Float lanes turn into integers through round4 or truncate4, are scaled by
 * shifts, and end as pixel words through pack_pixels4 or pack_bytes4, which clamp first. A pixel
 * is a 32-bit word whose lowest byte belongs to lane 0 or to blue. Nothing is kept between calls;
 * the results depend on the arguments alone.
 */
#pragma once
// The scalar twins of the four-lane helpers of core/simd.h, in namespace
// scalar: the same names and the same bits, lane by lane in plain C++. The
// scalar build (LUMENORA_SCALAR) uses them in place of the vector helpers;
// the tests call both in one binary and compare them.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace scalar {

struct F32x4 {
    float v[4];
};
struct I32x4 {
    int32_t v[4];
};

inline F32x4 load4(const float* p) {
    return {{p[0], p[1], p[2], p[3]}};
}
inline void store4(float* p, F32x4 a) {
    std::memcpy(p, a.v, sizeof a.v);
}
inline F32x4 set4(float a, float b, float c, float d) {
    return {{a, b, c, d}};
}
inline F32x4 splat4(float a) {
    return {{a, a, a, a}};
}
// Declares r, fills it from the expression `op` in terms of i, and returns it, so it has to be the
// last statement of a body whose operands do not use the names r or i.
#define LUMENORA_LANES_F(op)                                                                       \
    F32x4 r;                                                                                       \
    for (int i = 0; i < 4; ++i) r.v[i] = op;                                                       \
    return r
inline F32x4 operator+(F32x4 a, F32x4 b) {
    LUMENORA_LANES_F(a.v[i] + b.v[i]);
}
inline F32x4 operator-(F32x4 a, F32x4 b) {
    LUMENORA_LANES_F(a.v[i] - b.v[i]);
}
inline F32x4 operator*(F32x4 a, F32x4 b) {
    LUMENORA_LANES_F(a.v[i] * b.v[i]);
}
inline F32x4 operator/(F32x4 a, F32x4 b) {
    LUMENORA_LANES_F(a.v[i] / b.v[i]);
}
// minps and maxps return the second operand when either is NaN.
inline F32x4 min4(F32x4 a, F32x4 b) {
    // The comparison is false for NaN and for equal lanes, and both cases take b. The operand
    // order therefore matters: (NaN, 3) gives 3, but (3, NaN) gives NaN.
    LUMENORA_LANES_F(a.v[i] < b.v[i] ? a.v[i] : b.v[i]);
}
inline F32x4 max4(F32x4 a, F32x4 b) {
    LUMENORA_LANES_F(a.v[i] > b.v[i] ? a.v[i] : b.v[i]);
}
#undef LUMENORA_LANES_F
inline float lane(F32x4 a, int i) {
    return a.v[i];
}

inline I32x4 load4(const int32_t* p) {
    return {{p[0], p[1], p[2], p[3]}};
}
inline void store4(int32_t* p, I32x4 a) {
    std::memcpy(p, a.v, sizeof a.v);
}
inline I32x4 set4(int32_t a, int32_t b, int32_t c, int32_t d) {
    return {{a, b, c, d}};
}
inline I32x4 splat4(int32_t a) {
    return {{a, a, a, a}};
}
#define LUMENORA_LANES_I(op)                                                                       \
    I32x4 r;                                                                                       \
    for (int i = 0; i < 4; ++i) r.v[i] = op;                                                       \
    return r
// Lane sums wrap as the vector unit's do.
inline I32x4 operator+(I32x4 a, I32x4 b) {
    // Added as unsigned numbers, because signed overflow is undefined in C++: 2147483647 + 1 gives
    // -2147483648.
    LUMENORA_LANES_I(int32_t(uint32_t(a.v[i]) + uint32_t(b.v[i])));
}
inline I32x4 operator-(I32x4 a, I32x4 b) {
    LUMENORA_LANES_I(int32_t(uint32_t(a.v[i]) - uint32_t(b.v[i])));
}
// True is -1, all 32 bits set, so that select4 can use the lane directly as a bit mask.
inline I32x4 less4(I32x4 a, I32x4 b) {
    LUMENORA_LANES_I(a.v[i] < b.v[i] ? -1 : 0);
}
// The sign is kept and the result rounds down, not toward zero: -1 shifted by 8 stays -1. `bits`
// must be 0 .. 31.
inline I32x4 shift_right4(I32x4 a, int bits) {
    LUMENORA_LANES_I(a.v[i] >> bits);
}
// Shifted as unsigned, so that bits leaving the top are dropped, whatever the sign. `bits` must be
// 0 .. 31.
inline I32x4 shift_left4(I32x4 a, int bits) {
    LUMENORA_LANES_I(int32_t(uint32_t(a.v[i]) << bits));
}
// Chooses bit by bit, not by the sign of the lane: a mask lane other than -1 or 0 would mix bits
// of a and b.
inline I32x4 select4(I32x4 mask, I32x4 a, I32x4 b) {
    LUMENORA_LANES_I((mask.v[i] & a.v[i]) | (~mask.v[i] & b.v[i]));
}
// nearbyint follows the current rounding mode; in the default one ties go to even, so 2.5 gives 2
// and 3.5 gives 4. The upper bound is strict because 2147483648 itself does not fit an int32_t.
inline I32x4 round4(F32x4 a) {
    // out-of-range and NaN lanes give 0x80000000, as cvtps2dq does
    LUMENORA_LANES_I((a.v[i] >= -2147483648.0f && a.v[i] < 2147483648.0f)
                         ? int32_t(std::nearbyint(a.v[i]))
                         : INT32_MIN);
}
#undef LUMENORA_LANES_I
// Bit i is the sign of lane i, so the mask (-1, 0, -1, 0) gives 5.
inline int maskbits4(I32x4 mask) {
    int bits = 0;
    for (int i = 0; i < 4; ++i) bits |= (mask.v[i] < 0 ? 1 : 0) << i;
    return bits;
}
inline int32_t lane(I32x4 a, int i) {
    return a.v[i];
}
inline F32x4 to_float4(I32x4 a) {
    return {{float(a.v[0]), float(a.v[1]), float(a.v[2]), float(a.v[3])}};
}
// Keeps the bits and converts no value: the lane 0x3F800000 becomes 1.0f. to_float4 is the one
// that converts.
inline F32x4 as_float4(I32x4 a) {
    F32x4 r;
    std::memcpy(r.v, a.v, sizeof r.v);
    return r;
}
inline I32x4 as_int4(F32x4 a) {
    I32x4 r;
    std::memcpy(r.v, a.v, sizeof r.v);
    return r;
}
// A comparison with NaN is false, so such a lane gives 0.
inline I32x4 less4(F32x4 a, F32x4 b) {
    I32x4 r;
    for (int i = 0; i < 4; ++i) r.v[i] = a.v[i] < b.v[i] ? -1 : 0;
    return r;
}
// Lane 0 goes to the lowest byte. The clamp keeps a lane from spilling into its neighbours: (300,
// -5, 16, 1) gives 0x011000FF.
inline uint32_t pack_bytes4(I32x4 a) {
    uint32_t r = 0;
    for (int i = 0; i < 4; ++i) {
        const int32_t c = a.v[i] < 0 ? 0 : (a.v[i] > 255 ? 255 : a.v[i]);
        r |= uint32_t(c) << (8 * i);
    }
    return r;
}
// Each product is divided by 256, not 255, so 255 times 255 gives 254 and a full byte is not quite
// a factor of one.
inline uint32_t multiply_bytes(uint32_t a, uint32_t b) {
    uint32_t r = 0;
    for (int i = 0; i < 32; i += 8) r |= ((((a >> i) & 0xFFu) * ((b >> i) & 0xFFu)) >> 8) << i;
    return r;
}
// Lane i is -1 where byte i of the word is zero, counted from the lowest byte.
inline I32x4 zero_byte_lanes4(uint32_t bytes) {
    I32x4 r;
    for (int i = 0; i < 4; ++i) r.v[i] = ((bytes >> (8 * i)) & 0xFFu) == 0 ? -1 : 0;
    return r;
}
// Channel i scales byte i, and 65536 stands for a factor of one: shifted right by 8 it is 256, and
// texel * 256 >> 8 is the texel again.
inline uint32_t scale_bytes(uint32_t texel, I32x4 channels) {
    uint32_t r = 0;
    for (int i = 0; i < 4; ++i) {
        // saturated to 16 bits, multiplied keeping the low 16 bits of the product
        const int32_t whole = std::clamp(channels.v[i] >> 8, -32768, 32767);
        // A negative factor becomes its 16-bit two's complement pattern, so -1 multiplies as
        // 65535.
        const uint32_t factor = uint32_t(whole) & 0xFFFFu;
        // Bits 8 to 15 of the product are kept and higher ones dropped, so a large factor wraps:
        // 200 * 512 >> 8 is 400, stored as 144.
        r |= ((((texel >> (8 * i)) & 0xFFu) * factor >> 8) & 0xFFu) << (8 * i);
    }
    return r;
}
inline I32x4 equal4(I32x4 a, I32x4 b) {
    I32x4 r;
    for (int i = 0; i < 4; ++i) r.v[i] = a.v[i] == b.v[i] ? -1 : 0;
    return r;
}
// The channels are passed in byte order, blue lowest; the fourth factor is 0, which clears the top
// byte of each texel.
inline I32x4 scale_bytes4(I32x4 texels, I32x4 blue, I32x4 green, I32x4 red) {
    I32x4 r;
    for (int i = 0; i < 4; ++i)
        r.v[i] =
            int32_t(scale_bytes(uint32_t(texels.v[i]), {{blue.v[i], green.v[i], red.v[i], 0}}));
    return r;
}
// A byte that would fall below zero gives 0, and nothing is borrowed from the next byte.
inline uint32_t subtract_bytes_saturate(uint32_t a, uint32_t b) {
    uint32_t r = 0;
    for (int i = 0; i < 32; i += 8) {
        const uint32_t x = (a >> i) & 0xFFu, y = (b >> i) & 0xFFu;
        r |= (x > y ? x - y : 0u) << i;
    }
    return r;
}
// f of the 32 bits of a and b, lane by lane.
template <typename Words> inline I32x4 lane_words(I32x4 a, I32x4 b, Words f) {
    I32x4 r;
    for (int i = 0; i < 4; ++i) r.v[i] = int32_t(f(uint32_t(a.v[i]), uint32_t(b.v[i])));
    return r;
}
inline I32x4 subtract_bytes_saturate4(I32x4 a, I32x4 b) {
    return lane_words(a, b, subtract_bytes_saturate);
}
inline I32x4 multiply_bytes4(I32x4 a, I32x4 b) {
    return lane_words(a, b, multiply_bytes);
}

// Writes 12 bytes and leaves p[3] alone, so elements of three packed floats can be stored one
// after another.
inline void store3(float* p, F32x4 a) {
    std::memcpy(p, a.v, 3 * sizeof(float));
}

inline I32x4 operator&(I32x4 a, I32x4 b) {
    return {{a.v[0] & b.v[0], a.v[1] & b.v[1], a.v[2] & b.v[2], a.v[3] & b.v[3]}};
}
inline I32x4 operator|(I32x4 a, I32x4 b) {
    return {{a.v[0] | b.v[0], a.v[1] | b.v[1], a.v[2] | b.v[2], a.v[3] | b.v[3]}};
}
inline int32_t clamp_byte(int32_t c) {
    return c < 0 ? 0 : (c > 255 ? 255 : c);
}
// From the top byte down the word holds top, red, green, blue: red 1, green 2, blue 300 and top 0
// give 0x000102FF.
inline I32x4 pack_pixels4(I32x4 red, I32x4 green, I32x4 blue, I32x4 top) {
    I32x4 r;
    for (int i = 0; i < 4; ++i) {
        r.v[i] =
            int32_t(uint32_t(clamp_byte(top.v[i])) << 24 | uint32_t(clamp_byte(red.v[i])) << 16 |
                    uint32_t(clamp_byte(green.v[i])) << 8 | uint32_t(clamp_byte(blue.v[i])));
    }
    return r;
}
inline I32x4 pack_pixels4(I32x4 red, I32x4 green, I32x4 blue) {
    return pack_pixels4(red, green, blue, splat4(0));
}
inline I32x4 load4(const uint32_t* p) {
    I32x4 r;
    std::memcpy(r.v, p, sizeof r.v);
    return r;
}
inline void store4(uint32_t* p, I32x4 a) {
    std::memcpy(p, a.v, sizeof a.v);
}

struct U8x16 {
    uint8_t v[16];
};
inline U8x16 load16(const uint32_t* p) {
    U8x16 r;
    std::memcpy(r.v, p, 16);
    return r;
}
inline void store16(uint32_t* p, U8x16 a) {
    std::memcpy(p, a.v, 16);
}
// Halves round up, so 1 and 2 give 2. The sum is an int, which holds 255 + 255 + 1 without
// wrapping.
inline U8x16 avg16(U8x16 a, U8x16 b) {
    U8x16 r;
    for (int i = 0; i < 16; ++i) r.v[i] = uint8_t((a.v[i] + b.v[i] + 1) >> 1);
    return r;
}
// Stops at 0, where a plain subtraction would wrap to 255.
inline U8x16 decrement16(U8x16 a) {
    U8x16 r;
    for (int i = 0; i < 16; ++i) r.v[i] = a.v[i] ? uint8_t(a.v[i] - 1) : 0;
    return r;
}

// Per-pixel lighting (the tile modes): dot products, the reciprocal square
// root, lane broadcasts, float masks, texel bytes as floats, saturating byte
// sums and the 4 x 4 transpose.

inline F32x4 dot3(F32x4 a, F32x4 b) {
    return splat4(a.v[0] * b.v[0] + a.v[1] * b.v[1] + a.v[2] * b.v[2]);
}
// x, y and z hold four vectors by coordinate, as transpose4 leaves them; lane i is the dot product
// of vector i with n, added in the order dot3 uses.
inline F32x4 dot3_rows(F32x4 x, F32x4 y, F32x4 z, F32x4 n) {
    F32x4 r;
    for (int i = 0; i < 4; ++i) r.v[i] = x.v[i] * n.v[0] + y.v[i] * n.v[1] + z.v[i] * n.v[2];
    return r;
}
// Uses a real square root and division, not an estimate: 4 gives 0.5, 0 gives infinity and a
// negative lane gives NaN.
inline F32x4 rsqrt_fast4(F32x4 a) {
    F32x4 r;
    for (int i = 0; i < 4; ++i) r.v[i] = 1.0f / std::sqrt(a.v[i]);
    return r;
}
template <int I> inline F32x4 broadcast_lane(F32x4 a) {
    return splat4(a.v[I]);
}
template <int I> inline float lane_at(F32x4 a) {
    return a.v[I];
}
// Equal lanes give -1 here, unlike less4; NaN still gives 0.
inline I32x4 less_equal4(F32x4 a, F32x4 b) {
    I32x4 r;
    for (int i = 0; i < 4; ++i) r.v[i] = a.v[i] <= b.v[i] ? -1 : 0;
    return r;
}
// cvttps2dq: out-of-range and NaN lanes give 0x80000000
inline I32x4 truncate4(F32x4 a) {
    I32x4 r;
    for (int i = 0; i < 4; ++i) {
        const float f = a.v[i];
        // The range is tested before the cast, which is undefined for values that do not fit. The
        // fraction is dropped: -1.7 gives -1, where round4 gives -2.
        r.v[i] = (f >= -2147483648.0f && f < 2147483648.0f) ? int32_t(f) : INT32_MIN;
    }
    return r;
}
// The lowest byte goes to lane 0: 0x00FF8001 gives (1, 128, 255, 0).
inline F32x4 bytes_to_float4(uint32_t bytes) {
    return {{float(bytes & 0xFFu), float((bytes >> 8) & 0xFFu), float((bytes >> 16) & 0xFFu),
             float(bytes >> 24)}};
}
// Each byte is summed on its own and held at 255, so 200 + 100 carries nothing into the next byte.
inline uint32_t add_bytes_saturate(uint32_t a, uint32_t b) {
    uint32_t r = 0;
    for (int i = 0; i < 32; i += 8) {
        const uint32_t sum = ((a >> i) & 0xFFu) + ((b >> i) & 0xFFu);
        r |= (sum > 255u ? 255u : sum) << i;
    }
    return r;
}
inline U8x16 add_bytes_saturate16(U8x16 a, U8x16 b) {
    U8x16 r;
    for (int i = 0; i < 16; ++i) r.v[i] = uint8_t(std::min(a.v[i] + b.v[i], 255));
    return r;
}
// At most 16 * 255 = 4080.
inline uint32_t sum_bytes16(U8x16 a) {
    uint32_t sum = 0;
    for (uint8_t b : a.v) sum += b;
    return sum;
}
inline I32x4 add_bytes_saturate4(I32x4 a, I32x4 b) {
    I32x4 r;
    for (int i = 0; i < 4; ++i)
        r.v[i] = int32_t(add_bytes_saturate(uint32_t(a.v[i]), uint32_t(b.v[i])));
    return r;
}
inline void transpose4(F32x4& a, F32x4& b, F32x4& c, F32x4& d) {
    // The inputs are copied first because the results overwrite them. Afterwards a holds lane 0 of
    // all four, b lane 1, and so on.
    const F32x4 in[4] = {a, b, c, d};
    F32x4* out[4] = {&a, &b, &c, &d};
    for (int r = 0; r < 4; ++r)
        for (int k = 0; k < 4; ++k) out[r]->v[k] = in[k].v[r];
}

} // namespace scalar
