#pragma once
// The values every rasterizer receives: packed screen points, texture
// coordinates, Gouraud vertex records, the worker's band and the targets.

#include <cmath>
#include <cstdint>

// PackedPoint: a screen position in one u32, x in the high 16 bits and y in the
// low 16 bits, both signed pixel coordinates. A type of its own, so that a
// point handed where a TexCoord belongs, or a bare integer, does not compile
// (the constructor from the bits is explicit, which also keeps a record's
// braces from taking an integer for it): build it with pack_point or
// pack_view_point and read it with point_x and point_y.
struct PackedPoint {
    uint32_t bits;

    PackedPoint() = default;
    constexpr explicit PackedPoint(uint32_t packed) : bits(packed) {}
    friend bool operator==(PackedPoint, PackedPoint) = default;
};

inline PackedPoint pack_point(int16_t x, int16_t y) {
    return PackedPoint((uint32_t(uint16_t(x)) << 16) | uint16_t(y));
}
inline int16_t point_x(PackedPoint p) {
    return int16_t(uint16_t(p.bits >> 16));
}
inline int16_t point_y(PackedPoint p) {
    return int16_t(uint16_t(p.bits));
}

// A float rounded to nearest (ties to even, as the vector conversion does) and
// saturated to the i16 range.
inline int16_t round_saturate_i16(float v) {
    if (!(v == v)) return INT16_MIN; // NaN converts to the "indefinite" value
    float r = std::nearbyint(v);
    if (r >= 32767.0f) return INT16_MAX;
    if (r <= -32768.0f) return INT16_MIN;
    return int16_t(r);
}

// The PackedPoint of a view position, each coordinate rounded and saturated.
inline PackedPoint pack_view_point(float x, float y) {
    return pack_point(round_saturate_i16(x), round_saturate_i16(y));
}

// TexCoord: two 16-bit coordinates into a 512 x 512 map, column s low, row t
// high; the entry read is t x 512 + s. A type of its own as PackedPoint is:
// built with pack_tex_coord, read with tex_s and tex_t; TexCoord{} is (0, 0).
struct TexCoord {
    uint32_t bits;

    TexCoord() = default;
    constexpr explicit TexCoord(uint32_t packed) : bits(packed) {}
    friend bool operator==(TexCoord, TexCoord) = default;
};

inline TexCoord pack_tex_coord(int16_t s, int16_t t) {
    return TexCoord((uint32_t(uint16_t(t)) << 16) | uint16_t(s));
}
inline int16_t tex_s(TexCoord c) {
    return int16_t(uint16_t(c.bits));
}
inline int16_t tex_t(TexCoord c) {
    return int16_t(uint16_t(c.bits >> 16));
}

// GouraudVertex: blue, green, red (0..255) and the i16 screen depth.
struct GouraudVertex {
    int16_t blue, green, red, depth;
};

// The part of the view a worker may write: rows top <= y < bottom and columns
// left <= x < right.
struct RasterBand {
    int16_t top, bottom, left, right;
};

// The targets of one frame: W x H pixels and depths, row-major, W a row.
struct RasterTarget {
    uint32_t* frame;
    int32_t* depth; // 24.8 integers, or f32 bits in the float modes
    int width;      // render_width
    int height;     // render_height
};

// A view position's PackedPoint and i16 depth, as the dispatcher hands every
// vertex on: x and y rounded to nearest (ties to even) and saturated to i16, as
// pack_view_point does; the depth is the low 16 bits of the depth rounded to
// nearest (out of the i32 range the conversion's 0x80000000, so 0).
struct ScreenVertex {
    PackedPoint point;
    int16_t depth;
};
