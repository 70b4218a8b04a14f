// The Gouraud filler: the triangle walk and its span routine in one unit, so
// that the walk hands its rows to the span set-up without packing them.

#include "raster/gouraud_triangle.h"

#include <algorithm>
#include <utility>

#include "core/contract.h"
#include "core/simd.h"
#include "raster/gouraud_reciprocal.h"
#include "raster/triangle_walk.h"

// The walk, the set-up and the row are inlined into one loop: set up per call,
// their struct arguments would cost more than the work on small triangles.
#define LUMENORA_INLINE [[gnu::always_inline]] inline

namespace {

// wrap-around i32 arithmetic (the stepping of the vector unit)
int32_t wrap_add(int32_t a, int32_t b) {
    return int32_t(uint32_t(a) + uint32_t(b));
}
int32_t wrap_mul(int32_t a, int32_t b) {
    return int32_t(uint32_t(a) * uint32_t(b));
}

// A clipped row ready to draw: pixels x1 .. x2 - 1, the depth (24.8) and the
// channels red, green, blue (24.8) at x1 with their steps per pixel.
struct SpanSetup {
    int x1, x2;
    int32_t depth, depth_step;
    int32_t channel[3], channel_step[3];
};

// An edge point with every field widened to i32: x and the channels hold
// 16-bit values, the depth 24.8.
struct SpanEnd {
    int32_t x, red, green, blue, depth;
};

SpanEnd widen(const GouraudEdgePoint& p) {
    return {p.x, p.red, p.green, p.blue, p.depth};
}

// Orders, clips and steps the row; false when nothing of it is to be drawn.
LUMENORA_INLINE bool set_up_span(int y, SpanEnd p1, SpanEnd p2, RasterBand band,
                                 const RasterTarget& target, SpanSetup& s) {
    if (y < band.top || y >= band.bottom || y < 0 || y >= target.height) return false;
    const int width = target.width;
    if (p1.x == p2.x) return false;
    if (p1.x > p2.x) std::swap(p1, p2);
    int x1 = p1.x;
    int x2 = p2.x;
    if (x1 >= width || x2 <= 0) return false;
    const int32_t r = reciprocal_32768(x2 - x1);
    // the product can pass 32 bits on a steep, narrow row: keep all of it
    s.depth_step = int32_t((int64_t(wrap_add(p2.depth, -p1.depth)) * r) >> 15);
    const int32_t c1[3] = {p1.red, p1.green, p1.blue};
    const int32_t c2[3] = {p2.red, p2.green, p2.blue};
    for (int i = 0; i < 3; ++i) s.channel_step[i] = wrap_mul(c2[i] - c1[i], r) >> 7;
    int32_t depth = p1.depth;
    int32_t channel[3] = {c1[0], c1[1], c1[2]};
    if (x1 <= 0) {
        // advance every interpolant by the clipped width; the channels stay
        // whole numbers, so only the whole part of their advance is kept
        const int32_t n = -x1;
        depth = wrap_add(depth, wrap_mul(s.depth_step, n));
        for (int i = 0; i < 3; ++i) {
            channel[i] += int32_t((int64_t(s.channel_step[i]) * n) >> 8);
        }
        x1 = 0;
    }
    if (x2 > width) x2 = width;
    LUMENORA_ASSERT(0 <= x1 && x1 < x2 && x2 <= width, "a set-up row lies inside the target");
    s.x1 = x1;
    s.x2 = x2;
    s.depth = depth;
    for (int i = 0; i < 3; ++i) s.channel[i] = wrap_mul(channel[i], 256);
    return true;
}

uint32_t clamp_channel(int32_t c24_8) {
    const int32_t c = c24_8 >> 8;
    return uint32_t(c < 0 ? 0 : (c > 255 ? 255 : c));
}

LUMENORA_INLINE void draw_pixels_scalar(const SpanSetup& s, uint32_t* frame_row,
                                        int32_t* depth_row) {
    int32_t depth = s.depth;
    int32_t red = s.channel[0], green = s.channel[1], blue = s.channel[2];
    for (int x = s.x1; x < s.x2; ++x) {
        if (depth < depth_row[x]) {
            depth_row[x] = depth;
            frame_row[x] =
                clamp_channel(red) << 16 | clamp_channel(green) << 8 | clamp_channel(blue);
        }
        depth = wrap_add(depth, s.depth_step);
        red = wrap_add(red, s.channel_step[0]);
        green = wrap_add(green, s.channel_step[1]);
        blue = wrap_add(blue, s.channel_step[2]);
    }
}

// Lane j of a group starting at column x0 holds value + (x0 + j - x1) steps.
I32x4 lanes_from(int32_t value, int32_t step, int offset) {
    return ramp4(wrap_add(value, wrap_mul(step, offset)), step);
}

// Groups of four pixels aligned to multiples of 4 columns. Rows are a multiple
// of 4 pixels long, so a group never leaves its row; lanes outside x1 .. x2 - 1
// write back what they read, and the row belongs to this worker's band alone.
void draw_pixels_vector(const SpanSetup& s, uint32_t* frame_row, int32_t* depth_row) {
    const int x0 = s.x1 & ~3;
    const int offset = x0 - s.x1;
    I32x4 depth = lanes_from(s.depth, s.depth_step, offset);
    I32x4 red = lanes_from(s.channel[0], s.channel_step[0], offset);
    I32x4 green = lanes_from(s.channel[1], s.channel_step[1], offset);
    I32x4 blue = lanes_from(s.channel[2], s.channel_step[2], offset);
    const I32x4 depth_step4 = splat4(wrap_mul(s.depth_step, 4));
    const I32x4 red_step4 = splat4(wrap_mul(s.channel_step[0], 4));
    const I32x4 green_step4 = splat4(wrap_mul(s.channel_step[1], 4));
    const I32x4 blue_step4 = splat4(wrap_mul(s.channel_step[2], 4));
    // one group: the depth test within `inside`, then the writes of the lanes
    // that pass; every lane steps on either way
    auto group = [&](int x, I32x4 inside) {
        const I32x4 stored = load4(depth_row + x);
        const I32x4 pass = less4(depth, stored) & inside;
        if (maskbits4(pass)) {
            store4(depth_row + x, select4(pass, depth, stored));
            const I32x4 colour =
                pack_pixels4(shift_right4(red, 8), shift_right4(green, 8), shift_right4(blue, 8));
            store4(frame_row + x, select4(pass, colour, load4(frame_row + x)));
        }
        depth = depth + depth_step4;
        red = red + red_step4;
        green = green + green_step4;
        blue = blue + blue_step4;
    };
    auto lanes_inside = [&](int x) {
        const I32x4 column = set4(x, x + 1, x + 2, x + 3);
        return less4(splat4(s.x1 - 1), column) & less4(column, splat4(s.x2));
    };
    const I32x4 all = splat4(-1);
    int x = x0;
    if (offset != 0) {
        group(x, lanes_inside(x));
        x += 4;
    }
    for (; x + 4 <= s.x2; x += 4) group(x, all);
    if (x < s.x2) group(x, lanes_inside(x));
}

#if !defined(LUMENORA_SCALAR)
// draw_pixels_vector with groups of eight, aligned to multiples of 4 columns
// as the groups of four are. In a row of `width` pixels (a multiple of 4), a
// group that would pass the row's end is one of four: it then holds the row's
// last four columns, and every pixel of the span left in it. No group leaves
// its row.
LUMENORA_WIDE void draw_pixels_wide(const SpanSetup& s, uint32_t* frame_row, int32_t* depth_row,
                                    int width) {
    const int x0 = s.x1 & ~3;
    const int offset = x0 - s.x1;
    auto lanes_from8 = [offset](int32_t value, int32_t step) LUMENORA_WIDE
        __attribute__((always_inline)) {
        return ramp8(wrap_add(value, wrap_mul(step, offset)), step);
    };
    I32x8 depth = lanes_from8(s.depth, s.depth_step);
    I32x8 red = lanes_from8(s.channel[0], s.channel_step[0]);
    I32x8 green = lanes_from8(s.channel[1], s.channel_step[1]);
    I32x8 blue = lanes_from8(s.channel[2], s.channel_step[2]);
    const I32x8 depth_step8 = splat8(wrap_mul(s.depth_step, 8));
    const I32x8 red_step8 = splat8(wrap_mul(s.channel_step[0], 8));
    const I32x8 green_step8 = splat8(wrap_mul(s.channel_step[1], 8));
    const I32x8 blue_step8 = splat8(wrap_mul(s.channel_step[2], 8));
    auto group = [&](int x, I32x8 inside) LUMENORA_WIDE __attribute__((always_inline)) {
        const I32x8 stored = load8(depth_row + x);
        const I32x8 pass = less8(depth, stored) & inside;
        if (maskbits8(pass)) {
            store8(depth_row + x, select8(pass, depth, stored));
            const I32x8 colour =
                pack_pixels8(shift_right8(red, 8), shift_right8(green, 8), shift_right8(blue, 8));
            store8(frame_row + x, select8(pass, colour, load8(frame_row + x)));
        }
        depth = depth + depth_step8;
        red = red + red_step8;
        green = green + green_step8;
        blue = blue + blue_step8;
    };
    // the row's last four columns in the low lanes
    auto last_four = [&](int x, I32x8 inside) LUMENORA_WIDE __attribute__((always_inline)) {
        const I32x4 stored = load4(depth_row + x);
        const I32x4 pass = less4(low_half(depth), stored) & low_half(inside);
        if (maskbits4(pass) == 0) return;
        store4(depth_row + x, select4(pass, low_half(depth), stored));
        const I32x4 colour =
            pack_pixels4(shift_right4(low_half(red), 8), shift_right4(low_half(green), 8),
                         shift_right4(low_half(blue), 8));
        store4(frame_row + x, select4(pass, colour, load4(frame_row + x)));
    };
    auto part = [&](int x) LUMENORA_WIDE __attribute__((always_inline)) {
        const I32x8 column = ramp8(x, 1);
        const I32x8 inside = less8(splat8(s.x1 - 1), column) & less8(column, splat8(s.x2));
        if (x + 8 <= width) {
            group(x, inside);
        } else {
            last_four(x, inside);
        }
    };
    const I32x8 all = splat8(-1);
    int x = x0;
    if (offset != 0) {
        part(x);
        x += 8;
    }
    for (; x + 8 <= s.x2; x += 8) group(x, all);
    if (x < s.x2) part(x);
}
#endif

// One end of a row as the walk hands it on: lanes x, red, green, blue, each
// a whole number that fits an i16, and the depth in 24.8.
struct RowEnd {
    I32x4 whole;
    int32_t depth;
};

// set_up_span for a row already inside the band and the target, the ends'
// values in lanes; nothing is drawn where the two x are equal.
LUMENORA_INLINE bool set_up_row(RowEnd p1, RowEnd p2, int width, SpanSetup& s) {
    int x1 = lane(p1.whole, 0), x2 = lane(p2.whole, 0);
    if (x1 == x2) return false;
    if (x1 > x2) {
        std::swap(p1, p2);
        std::swap(x1, x2);
    }
    if (x1 >= width || x2 <= 0) return false;
    const int32_t r = reciprocal_32768(x2 - x1);
    s.depth_step = int32_t((int64_t(wrap_add(p2.depth, -p1.depth)) * r) >> 15);
    const I32x4 difference = p2.whole - p1.whole;
    s.channel_step[0] = wrap_mul(lane(difference, 1), r) >> 7;
    s.channel_step[1] = wrap_mul(lane(difference, 2), r) >> 7;
    s.channel_step[2] = wrap_mul(lane(difference, 3), r) >> 7;
    const I32x4 start = shift_left4(p1.whole, 8);
    s.depth = p1.depth;
    s.channel[0] = lane(start, 1);
    s.channel[1] = lane(start, 2);
    s.channel[2] = lane(start, 3);
    if (x1 <= 0) {
        // as set_up_span: the whole part of each channel's advance over the
        // clipped width, the depth's whole advance
        const int32_t n = -x1;
        s.depth = wrap_add(s.depth, wrap_mul(s.depth_step, n));
        for (int i = 0; i < 3; ++i) {
            const int32_t channel =
                lane(p1.whole, i + 1) + int32_t((int64_t(s.channel_step[i]) * n) >> 8);
            s.channel[i] = wrap_mul(channel, 256);
        }
        x1 = 0;
    }
    s.x1 = x1;
    s.x2 = std::min(x2, width);
    return true;
}

// The one pixel of a row from x to x + 1 in row y of the band: the end's depth
// and its channels clamped to bytes, as the scalar span draws it.
LUMENORA_INLINE void draw_one_pixel(int y, const RowEnd& p, const RasterTarget& target) {
    const int x = lane(p.whole, 0);
    if (x < 0 || x >= target.width) return;
    const size_t i = size_t(y) * size_t(target.width) + size_t(x);
    if (p.depth < target.depth[i]) {
        target.depth[i] = p.depth;
        target.frame[i] = clamp_channel(lane(p.whole, 1) * 256) << 16 |
                          clamp_channel(lane(p.whole, 2) * 256) << 8 |
                          clamp_channel(lane(p.whole, 3) * 256);
    }
}

// Row y of the band, inside the target, between two ends in either order:
// nothing where their x are equal, the left end's pixel alone where they are
// one apart, else the span of set_up_row, eight pixels at a time where `Wide`
// (only inside a LUMENORA_WIDE function).
template <bool Wide>
LUMENORA_INLINE void draw_row(int y, const RowEnd& p1, const RowEnd& p2,
                              const RasterTarget& target) {
    const int x1 = lane(p1.whole, 0), x2 = lane(p2.whole, 0);
    if (x2 - x1 == 1 || x1 - x2 == 1) return draw_one_pixel(y, x1 < x2 ? p1 : p2, target);
    SpanSetup s;
    if (!set_up_row(p1, p2, target.width, s)) return;
    const size_t row = size_t(y) * size_t(target.width);
    // a row of one or two pixels costs less one pixel at a time; groups of four
    // need rows of a multiple of four pixels
    if (s.x2 - s.x1 <= 2 || (target.width & 3) != 0) {
        draw_pixels_scalar(s, target.frame + row, target.depth + row);
        return;
    }
#if !defined(LUMENORA_SCALAR)
    if constexpr (Wide) {
        draw_pixels_wide(s, target.frame + row, target.depth + row, target.width);
        return;
    }
#endif
    draw_pixels_vector(s, target.frame + row, target.depth + row);
}

// A vertex with its point unpacked.
struct Corner {
    int16_t x, y;
    GouraudVertex v;
};

// The interpolants of an edge at one row, each in 24.8.
struct EdgeValues {
    int32_t x, depth, red, green, blue;
};

LUMENORA_INLINE EdgeValues start_at(const Corner& c) {
    return {c.x * 256, c.v.depth * 256, c.v.red * 256, c.v.green * 256, c.v.blue * 256};
}

// Per-row change of each interpolant from `from` to `to`: r = 32768 / dy, and
// each step is (d x r) >> 7 with d the 16-bit difference of the end values;
// every step is 0 on a flat edge.
LUMENORA_INLINE EdgeValues steps_of(const Corner& from, const Corner& to) {
    const int dy = to.y - from.y;
    if (dy == 0) return {0, 0, 0, 0, 0};
    const int32_t r = reciprocal_32768(dy);
    auto step = [r](int from_value, int to_value) {
        return (int32_t(int16_t(uint16_t(to_value - from_value))) * r) >> 7;
    };
    return {step(from.x, to.x), step(from.v.depth, to.v.depth), step(from.v.red, to.v.red),
            step(from.v.green, to.v.green), step(from.v.blue, to.v.blue)};
}

// The edge `rows` rows below its start: the same as adding the steps row by
// row, since i32 sums wrap alike.
LUMENORA_INLINE EdgeValues advance(const EdgeValues& e, const EdgeValues& step, int rows) {
    if (rows == 0) return e; // the usual case on a fine mesh
    return {wrap_add(e.x, wrap_mul(step.x, rows)), wrap_add(e.depth, wrap_mul(step.depth, rows)),
            wrap_add(e.red, wrap_mul(step.red, rows)),
            wrap_add(e.green, wrap_mul(step.green, rows)),
            wrap_add(e.blue, wrap_mul(step.blue, rows))};
}

// The x and channels of an edge, 24.8 in lanes x, red, green, blue, as whole
// numbers: each lane's 24.8 value floored and cut to an i16 (its bits 8 to 23,
// with sign), as the span routine takes them.
LUMENORA_INLINE I32x4 whole_lanes(I32x4 values) {
    return shift_right4(shift_left4(values, 8), 16);
}

// Rows first .. end - 1, inside the band and the target, between a long and a
// short edge that start at rows long_row and short_row. The x and channels of
// each edge step as one vector, which keeps the row's values in registers.
template <bool Wide>
LUMENORA_INLINE void walk_rows_of(int first, int end, EdgeValues long_edge,
                                  const EdgeValues& long_step, int long_row, EdgeValues short_edge,
                                  const EdgeValues& short_step, int short_row,
                                  const RasterTarget& target) {
    long_edge = advance(long_edge, long_step, first - long_row);
    short_edge = advance(short_edge, short_step, first - short_row);
    auto lanes = [](const EdgeValues& e) { return set4(e.x, e.red, e.green, e.blue); };
    I32x4 long_values = lanes(long_edge), short_values = lanes(short_edge);
    const I32x4 long_steps = lanes(long_step), short_steps = lanes(short_step);
    int32_t long_depth = long_edge.depth, short_depth = short_edge.depth;
    for (int y = first; y < end; ++y) {
        draw_row<Wide>(y, {whole_lanes(long_values), long_depth},
                       {whole_lanes(short_values), short_depth}, target);
        long_values = long_values + long_steps;
        short_values = short_values + short_steps;
        long_depth = wrap_add(long_depth, long_step.depth);
        short_depth = wrap_add(short_depth, short_step.depth);
    }
}

#if !defined(LUMENORA_SCALAR)
// The rows and their eight-lane spans compiled as one loop.
[[gnu::noinline, gnu::flatten]] LUMENORA_WIDE void
walk_rows_wide(int first, int end, const EdgeValues& long_edge, const EdgeValues& long_step,
               int long_row, const EdgeValues& short_edge, const EdgeValues& short_step,
               int short_row, const RasterTarget& target) {
    walk_rows_of<true>(first, end, long_edge, long_step, long_row, short_edge, short_step,
                       short_row, target);
}

[[gnu::flatten]] LUMENORA_WIDE void draw_row_wide(int y, const RowEnd& p1, const RowEnd& p2,
                                                  const RasterTarget& target) {
    draw_row<true>(y, p1, p2, target);
}
#endif

// walk_rows_of with eight-lane spans where `wide` (only where
// cpu_has_wide_lanes()).
LUMENORA_INLINE void walk_rows(int first, int end, const EdgeValues& long_edge,
                               const EdgeValues& long_step, int long_row,
                               const EdgeValues& short_edge, const EdgeValues& short_step,
                               int short_row, const RasterTarget& target,
                               [[maybe_unused]] bool wide) {
    if (first >= end) return;
#if !defined(LUMENORA_SCALAR)
    if (wide)
        return walk_rows_wide(first, end, long_edge, long_step, long_row, short_edge, short_step,
                              short_row, target);
#endif
    walk_rows_of<false>(first, end, long_edge, long_step, long_row, short_edge, short_step,
                        short_row, target);
}

} // namespace

void fill_gouraud_span(int y, GouraudEdgePoint left, GouraudEdgePoint right, RasterBand band,
                       const RasterTarget& target, bool wide) {
    LUMENORA_ASSERT(!wide || cpu_has_wide_lanes(), "eight lanes only where the processor has them");
    if (y < band.top || y >= band.bottom || y < 0 || y >= target.height) return;
    auto end = [](const GouraudEdgePoint& p) {
        return RowEnd{set4(p.x, p.red, p.green, p.blue), p.depth};
    };
#if !defined(LUMENORA_SCALAR)
    if (wide) return draw_row_wide(y, end(left), end(right), target);
#endif
    draw_row<false>(y, end(left), end(right), target);
}

void fill_gouraud_span_scalar(int y, GouraudEdgePoint left, GouraudEdgePoint right, RasterBand band,
                              const RasterTarget& target) {
    SpanSetup s;
    if (!set_up_span(y, widen(left), widen(right), band, target, s)) return;
    const size_t row = size_t(y) * size_t(target.width);
    draw_pixels_scalar(s, target.frame + row, target.depth + row);
}

void fill_gouraud_triangle(const GouraudCorner& pa, const GouraudCorner& pb,
                           const GouraudCorner& pc, RasterBand band, const RasterTarget& target) {
    const SortedCorners<GouraudCorner> sorted = sorted_by_row(pa, pb, pc);
    // rows a.y .. c.y - 1 are drawn: skip the band unless they overlap its rows
    const int top = std::max<int>(band.top, 0);
    const int bottom = std::min<int>(band.bottom, target.height);
    if (sorted.yc <= top || sorted.ya >= bottom ||
        !has_drawable_rows(sorted.ya, sorted.yb, sorted.yc))
        return;
    auto corner = [](const GouraudCorner& k) {
        return Corner{point_x(k.point), point_y(k.point), k.colour_depth};
    };
    const Corner a = corner(*sorted.a), b = corner(*sorted.b), c = corner(*sorted.c);

    const EdgeValues long_step = steps_of(a, c);
    const EdgeValues from_a = start_at(a);
    const bool wide = cpu_has_wide_lanes();
    // upper half, from the row below its empty first one (both edges start at
    // a there): the long edge against a to b; lower half: the short edge
    // restarts exactly at b while the long edge runs on. A half without rows
    // in the band needs no short edge: most faces of a fine mesh have one.
    const int upper_first = std::max<int>(a.y + 1, top), upper_end = std::min<int>(b.y, bottom);
    if (upper_first < upper_end) {
        walk_rows(upper_first, upper_end, from_a, long_step, a.y, from_a, steps_of(a, b), a.y,
                  target, wide);
    }
    const int lower_first = std::max<int>(b.y, top), lower_end = std::min<int>(c.y, bottom);
    if (lower_first < lower_end) {
        walk_rows(lower_first, lower_end, from_a, long_step, a.y, start_at(b), steps_of(b, c), b.y,
                  target, wide);
    }
}
