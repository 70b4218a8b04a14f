#include "raster/gouraud_triangle.h"

#include <algorithm>
#include <utility>

namespace {

int32_t wrap_add(int32_t a, int32_t b) {
    return int32_t(uint32_t(a) + uint32_t(b));
}
int32_t wrap_mul(int32_t a, int32_t b) {
    return int32_t(uint32_t(a) * uint32_t(b));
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

EdgeValues start_at(const Corner& c) {
    return {c.x * 256, c.v.depth * 256, c.v.red * 256, c.v.green * 256, c.v.blue * 256};
}

// Per-row change of each interpolant from `from` to `to`: r = 32768 / dy, and
// each step is (d x r) >> 7 with d the 16-bit difference of the end values;
// every step is 0 on a flat edge.
EdgeValues steps_of(const Corner& from, const Corner& to) {
    const int dy = to.y - from.y;
    if (dy == 0) return {0, 0, 0, 0, 0};
    const int32_t r = 32768 / dy;
    auto step = [r](int from_value, int to_value) {
        return (int32_t(int16_t(uint16_t(to_value - from_value))) * r) >> 7;
    };
    return {step(from.x, to.x), step(from.v.depth, to.v.depth), step(from.v.red, to.v.red),
            step(from.v.green, to.v.green), step(from.v.blue, to.v.blue)};
}

// The edge `rows` rows below its start: the same as adding the steps row by
// row, since i32 sums wrap alike.
EdgeValues advance(const EdgeValues& e, const EdgeValues& step, int rows) {
    return {wrap_add(e.x, wrap_mul(step.x, rows)), wrap_add(e.depth, wrap_mul(step.depth, rows)),
            wrap_add(e.red, wrap_mul(step.red, rows)),
            wrap_add(e.green, wrap_mul(step.green, rows)),
            wrap_add(e.blue, wrap_mul(step.blue, rows))};
}

// What an edge hands to the span routine: x and the channels as whole numbers
// (floor), the depth with its fraction.
GouraudEdgePoint edge_point(const EdgeValues& e) {
    return {int16_t(e.x >> 8), int16_t(e.red >> 8), int16_t(e.green >> 8), int16_t(e.blue >> 8),
            e.depth};
}

// Rows first .. end - 1 between a long and a short edge that start at rows
// long_row and short_row.
void walk_rows(int first, int end, EdgeValues long_edge, const EdgeValues& long_step, int long_row,
               EdgeValues short_edge, const EdgeValues& short_step, int short_row, RasterBand band,
               const RasterTarget& target) {
    if (first >= end) return;
    long_edge = advance(long_edge, long_step, first - long_row);
    short_edge = advance(short_edge, short_step, first - short_row);
    for (int y = first; y < end; ++y) {
        fill_gouraud_span(y, edge_point(long_edge), edge_point(short_edge), band, target);
        long_edge = advance(long_edge, long_step, 1);
        short_edge = advance(short_edge, short_step, 1);
    }
}

} // namespace

void fill_gouraud_triangle(PackedPoint pa, PackedPoint pb, PackedPoint pc, GouraudVertex va,
                           GouraudVertex vb, GouraudVertex vc, RasterBand band,
                           const RasterTarget& target) {
    Corner a = {point_x(pa), point_y(pa), va};
    Corner b = {point_x(pb), point_y(pb), vb};
    Corner c = {point_x(pc), point_y(pc), vc};
    // sort by row; equal rows are never swapped, so among them the call order stays
    for (;;) {
        if (a.y > b.y) std::swap(a, b);
        if (b.y <= c.y) break;
        std::swap(b, c);
    }
    // rows a.y .. c.y - 1 are drawn: skip the band unless they overlap its rows
    const int top = std::max<int>(band.top, 0);
    const int bottom = std::min<int>(band.bottom, target.height);
    if (c.y <= top || a.y >= bottom) return;

    const EdgeValues long_step = steps_of(a, c);
    const EdgeValues upper_step = steps_of(a, b);
    const EdgeValues lower_step = steps_of(b, c);
    const EdgeValues from_a = start_at(a);
    // upper half: the long edge against a to b; lower half: the short edge
    // restarts exactly at b while the long edge runs on
    walk_rows(std::max<int>(a.y, top), std::min<int>(b.y, bottom), from_a, long_step, a.y, from_a,
              upper_step, a.y, band, target);
    walk_rows(std::max<int>(b.y, top), std::min<int>(c.y, bottom), from_a, long_step, a.y,
              start_at(b), lower_step, b.y, band, target);
}
