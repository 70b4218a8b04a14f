#pragma once
// The skeleton the integer triangle fillers share: the vertex sort by row, the
// band test, fixed-point edges and the walk over the two halves of a triangle.

#include <algorithm>
#include <cstdint>
#include <utility>

#include "core/contract.h"
#include "core/raster_types.h"
#include "core/simd.h"

// Sorts three vertices by their `y` field, stably: among equal rows the call
// order stays. Three compare-and-swaps of neighbours, which the compiler keeps
// in registers where the records are the filler's own locals.
template <typename Vertex> void sort_by_row(Vertex& a, Vertex& b, Vertex& c) {
    if (a.y > b.y) std::swap(a, b);
    if (b.y > c.y) {
        std::swap(b, c);
        if (a.y > b.y) std::swap(a, b);
    }
}

// Three corners sorted by row_of(corner) as sort_by_row sorts them, as
// pointers, with their rows: sorting (row, pointer) keys and widening each
// corner once costs less than swapping the widened records, and a filler can
// reject the triangle by its rows before it widens any corner. By default a
// corner's row is that of its `point`.
template <typename Corner> struct SortedCorners {
    const Corner *a, *b, *c;
    int ya, yb, yc;
};
template <typename Corner, typename RowOf>
SortedCorners<Corner> sorted_by_row(const Corner& a, const Corner& b, const Corner& c,
                                    RowOf row_of) {
    struct Key {
        int y;
        const Corner* corner;
    };
    Key ka{row_of(a), &a}, kb{row_of(b), &b}, kc{row_of(c), &c};
    sort_by_row(ka, kb, kc);
    return {ka.corner, kb.corner, kc.corner, ka.y, kb.y, kc.y};
}
template <typename Corner>
SortedCorners<Corner> sorted_by_row(const Corner& a, const Corner& b, const Corner& c) {
    return sorted_by_row(a, b, c, [](const Corner& k) { return int(point_y(k.point)); });
}

// A triangle over rows ya..yc-1 is drawn in every band those rows overlap, so
// that a triangle crossing a band with all three vertices outside it still
// fills its part of the band.
inline bool rows_overlap_band(int ya, int yc, RasterBand band) {
    return ya < band.bottom && yc > band.top;
}

// False for a sorted triangle with no row that can draw a pixel: no rows at
// all, or a single row whose top corner stands alone, where both edges start
// at that corner. A filler may skip such a triangle before its edge set-up.
inline bool has_drawable_rows(int ya, int yb, int yc) {
    return yc - ya > 1 || (yc - ya == 1 && ya == yb);
}

// rows_overlap_band and has_drawable_rows of a sorted triangle.
template <typename Corner>
bool has_drawable_rows_in(const SortedCorners<Corner>& sorted, RasterBand band) {
    return rows_overlap_band(sorted.ya, sorted.yc, band) &&
           has_drawable_rows(sorted.ya, sorted.yb, sorted.yc);
}

// The rows a triangle filler walks: those of the band that lie in the target,
// so that no band, however tall, makes a filler write outside the target.
struct RowRange {
    int top, bottom; // top <= y < bottom
};
inline RowRange rows_in_target(RasterBand band, const RasterTarget& target) {
    return {std::max<int>(band.top, 0), std::min<int>(band.bottom, target.height)};
}

// One edge of N interpolants, each a signed 32-bit fixed-point value with its
// step per row. Sums wrap through unsigned arithmetic, so advancing by n rows
// gives exactly what n single steps would.
template <int N> struct FixedEdge {
    int32_t value[N];
    int32_t step[N];

    void next() {
        for (int i = 0; i < N; ++i) value[i] = int32_t(uint32_t(value[i]) + uint32_t(step[i]));
    }
    // most edges of a fine mesh advance by no row or by one
    void advance(int rows) {
        LUMENORA_ASSERT(rows >= 0, "an edge advances downwards");
        if (rows == 0) return;
        if (rows == 1) return next();
        for (int i = 0; i < N; ++i)
            value[i] = int32_t(uint32_t(value[i]) + uint32_t(step[i]) * uint32_t(rows));
    }
};

// A FixedEdge<4> or <8> from vectors of four values and four steps, written
// by vector stores: the vector loads that its compiled next() makes can take
// those from the store queue, where they would wait for scalar stores of the
// same lanes to retire, which costs more than a short edge's other work.
inline FixedEdge<4> fixed_edge(I32x4 value, I32x4 step) {
    FixedEdge<4> e;
    store4(e.value, value);
    store4(e.step, step);
    return e;
}
inline FixedEdge<8> fixed_edge(I32x4 value_low, I32x4 value_high, I32x4 step_low, I32x4 step_high) {
    FixedEdge<8> e;
    store4(e.value, value_low);
    store4(e.value + 4, value_high);
    store4(e.step, step_low);
    store4(e.step + 4, step_high);
    return e;
}

// Walks the rows of a sorted triangle that lie in top <= y < bottom: rows
// ya..yb-1 with the long edge (a to c) and the upper edge (a to b), then rows
// yb..yc-1 with the long edge and the lower edge (b to c), which starts
// exactly at b. The edges are made by long_edge(), upper_edge() and
// lower_edge(), each only where it has a row to walk, so that a half with no
// rows in range costs no edge set-up. `row(y, long_edge, short_edge)` draws
// one row. Rows outside the range are stepped over with Edge::advance, which
// must give the same values as that many Edge::next calls; the edges are not
// stepped past the last row drawn. Row ya of the upper half is not handed to
// `row`: both its edges start at a there, so its span is empty.
template <typename MakeLong, typename MakeUpper, typename MakeLower, typename Row>
void walk_triangle_rows_with(int ya, int yb, int yc, int top, int bottom, MakeLong&& long_edge,
                             MakeUpper&& upper_edge, MakeLower&& lower_edge, Row&& row) {
    LUMENORA_ASSERT(ya <= yb && yb <= yc, "the corners are sorted by row");
    const int first = std::max(ya, top);
    const int last = std::min(yc, bottom);
    if (first >= last) return;
    auto along = long_edge();
    int long_row = ya;
    const int upper_first = std::max(first, ya + 1);
    const int upper_end = std::min(yb, last);
    if (upper_first < upper_end) {
        auto upper = upper_edge();
        along.advance(upper_first - ya);
        upper.advance(upper_first - ya);
        for (int y = upper_first;; ++y) {
            row(y, along, upper);
            if (y + 1 == upper_end) break;
            along.next();
            upper.next();
        }
        long_row = upper_end - 1;
    }
    const int lower_first = std::max(yb, first);
    if (lower_first >= last) return;
    auto lower = lower_edge();
    along.advance(lower_first - long_row);
    lower.advance(lower_first - yb);
    for (int y = lower_first;; ++y) {
        row(y, along, lower);
        if (y + 1 == last) return;
        along.next();
        lower.next();
    }
}

// walk_triangle_rows_with edges made beforehand.
template <typename Edge, typename Row>
void walk_triangle_rows(int ya, int yb, int yc, int top, int bottom, Edge long_edge,
                        Edge upper_edge, Edge lower_edge, Row&& row) {
    walk_triangle_rows_with(
        ya, yb, yc, top, bottom, [&] { return long_edge; }, [&] { return upper_edge; },
        [&] { return lower_edge; }, row);
}

// One edge step in 24.8: (d x 256) / dy truncated toward zero, 0 for dy = 0.
// Every vertex value is an i16, so |d| <= 65535 and d x 256 < 2^24: no
// overflow, and the running values stay between the edge's end values.
inline int32_t step_24_8(int32_t d, int32_t dy) {
    LUMENORA_ASSERT(d >= -65535 && d <= 65535 && dy >= 0, "an i16 difference down the edge");
    return dy == 0 ? 0 : (d * 256) / dy;
}

// n / d truncated toward zero lane by lane, 0 where d = 0, for d >= 0 and
// every |n| < 2^24, by one vector division: n is exact as a float, and the
// quotient, rounded once, lies less than 1 / d from the exact one (half an
// ulp is at most 2^-24 of it, and it is below 2^24 / d), so it truncates to
// the same integer; the next integer is at least 1 / d away.
inline I32x4 quotients_toward_zero(I32x4 n, I32x4 d) {
    const I32x4 limit = splat4((1 << 24) - 1);
    LUMENORA_ASSERT(maskbits4(less4(limit, n) | less4(n, splat4(0) - limit)) == 0,
                    "every numerator is exact as a float");
    LUMENORA_ASSERT(maskbits4(less4(d, splat4(0))) == 0, "no divisor is negative");
    const I32x4 q = truncate4(to_float4(n) / to_float4(d));
    return select4(less4(splat4(0), d), q, splat4(0));
}

// The same with one divisor d >= 0 for the four lanes.
inline I32x4 quotients_toward_zero(I32x4 n, int32_t d) {
    LUMENORA_ASSERT(d >= 0, "an edge runs downwards");
    if (d == 0) return splat4(0);
    return quotients_toward_zero(n, splat4(d));
}

// step_24_8 of four differences at once.
inline I32x4 steps_24_8(I32x4 d, int32_t dy) {
    return quotients_toward_zero(shift_left4(d, 8), dy);
}

// True when some row the walk hands over in top <= y < bottom has a span that
// draws: ends apart and reaching into columns 0 .. width - 1, with x in 24.8
// down the edges stepped by step_24_8 as the fillers' edges step it. A filler
// may skip a triangle for which it is false before its other edges' set-up:
// more than a fifth of a fine mesh's faces lie between pixel centres.
// x_step(e) gives the step of the long edge (e = 0), the upper (1) or the
// lower one (2), each asked for only where its rows are walked.
template <typename XStep>
bool has_pixels_with(int ya, int yb, int yc, int xa, int xb, int top, int bottom, int width,
                     XStep&& x_step) {
    const int first = std::max(ya, top);
    const int last = std::min(yc, bottom);
    if (first >= last) return false;
    const auto x_at = [](int x, int32_t step, int rows) {
        return int32_t(uint32_t(x) * 256u + uint32_t(step) * uint32_t(rows)) >> 8;
    };
    const auto draws = [width](int32_t x1, int32_t x2) {
        return x1 != x2 && std::min(x1, x2) < width && std::max(x1, x2) > 0;
    };
    const int32_t long_step = x_step(0);
    const int upper_end = std::min(yb, last);
    int y = std::max(first, ya + 1);
    if (y < upper_end) {
        const int32_t upper_step = x_step(1);
        for (; y < upper_end; ++y)
            if (draws(x_at(xa, long_step, y - ya), x_at(xa, upper_step, y - ya))) return true;
    }
    y = std::max(yb, first);
    if (y >= last) return false;
    const int32_t lower_step = x_step(2);
    for (; y < last; ++y)
        if (draws(x_at(xa, long_step, y - ya), x_at(xb, lower_step, y - yb))) return true;
    return false;
}

// has_pixels_with each step divided when it is asked for.
inline bool has_pixels_24_8(int ya, int yb, int yc, int xa, int xb, int xc, int top, int bottom,
                            int width) {
    return has_pixels_with(ya, yb, yc, xa, xb, top, bottom, width, [&](int edge) {
        if (edge == 0) return step_24_8(xc - xa, yc - ya);
        if (edge == 1) return step_24_8(xb - xa, yb - ya);
        return step_24_8(xc - xb, yc - yb);
    });
}

// The same with the three steps from one vector division up front: faster
// where the filler's own set-up keeps the integer divider busy (the
// Gouraud-texture triangle), slower where it does not (the texture one).
inline bool has_pixels_24_8_at_once(int ya, int yb, int yc, int xa, int xb, int xc, int top,
                                    int bottom, int width) {
    alignas(16) int32_t steps[4];
    store4(steps, quotients_toward_zero(shift_left4(set4(xc - xa, xb - xa, xc - xb, 0), 8),
                                        set4(yc - ya, yb - ya, yc - yb, 0)));
    return has_pixels_with(ya, yb, yc, xa, xb, top, bottom, width,
                           [&](int edge) { return steps[edge]; });
}

// v + step x n in every lane, wrapping as n single steps would.
inline I32x4 advance_lanes(I32x4 v, I32x4 step, int n) {
    int32_t out[4];
    for (int i = 0; i < 4; ++i)
        out[i] = int32_t(uint32_t(lane(v, i)) + uint32_t(lane(step, i)) * uint32_t(n));
    return set4(out[0], out[1], out[2], out[3]);
}
