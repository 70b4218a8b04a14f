#pragma once
// The set-up the nearest-texel triangle fillers share: corners widened to
// integers, the 24.8 edges, the clipped row with its per-pixel steps and the
// walk over a triangle's rows.

#include <algorithm>
#include <cstdint>

#include "core/raster_types.h"
#include "core/simd.h"
#include "raster/map_index.h"
#include "raster/span_start.h"
#include "raster/texture_triangle.h"
#include "raster/triangle_walk.h"

struct TextureVertex {
    int x, y;
    int32_t s, t, depth;
};

// A coordinate of 512 lies on the map's far border: it reads as 511.
// Returns false for one the map cannot hold.
inline bool usable_coordinate(int32_t& value) {
    if (value < 0 || value > kMapLast + 1) return false;
    value = std::min(value, kMapLast);
    return true;
}

// The corner widened to integers, its coordinates made usable; false where
// one of them is not.
inline bool texture_vertex(const TextureCorner& c, TextureVertex& v) {
    v = {point_x(c.point), point_y(c.point), tex_s(c.tex), tex_t(c.tex), c.depth};
    return usable_coordinate(v.s) && usable_coordinate(v.t);
}

// x, s, t and depth in 24.8, each stepped by (d x 256) / dy
inline FixedEdge<4> texture_edge(const TextureVertex& p, const TextureVertex& q) {
    const I32x4 start = set4(p.x, p.s, p.t, p.depth);
    return fixed_edge(shift_left4(start, 8),
                      steps_24_8(set4(q.x, q.s, q.t, q.depth) - start, q.y - p.y));
}

inline TextureSpanEnd span_end(const FixedEdge<4>& e) {
    return {e.value[0] >> 8, e.value[1], e.value[2], e.value[3]};
}

// A clipped texture row: pixels x .. end - 1 of the rows' frame and depth,
// with s, t and depth (24.8) at x and their steps per pixel.
struct TextureRun {
    int x, end;
    int32_t s, t, depth;
    int32_t s_step, t_step, depth_step;
    uint32_t* frame;
    int32_t* stored;
};

// Orders, clips and steps the row (start_integer_span); false when nothing of
// it is to be drawn. The set-up and the pixel loop are inlined into the span:
// called per row of a fine mesh, their struct arguments would cost more than
// the pixels.
[[gnu::always_inline]] inline bool set_up_texture_run(int y, TextureSpanEnd first,
                                                      TextureSpanEnd second, RasterBand band,
                                                      const RasterTarget& target, TextureRun& run) {
    IntegerSpan<3> span;
    if (!start_integer_span<&TextureSpanEnd::s, &TextureSpanEnd::t, &TextureSpanEnd::depth>(
            y, first, second, band, target, span))
        return false;
    run = {span.columns.x, span.columns.end, span.value[0], span.value[1],      span.value[2],
           span.step[0],   span.step[1],     span.step[2],  span.columns.frame, span.columns.depth};
    return true;
}

// run.s, run.t and run.depth moved on by the pixels from run.x to x, as that
// many single steps would, and run.x set to x.
inline void advance_run(TextureRun& run, int x) {
    const uint32_t done = uint32_t(x - run.x);
    run.x = x;
    run.s = int32_t(uint32_t(run.s) + uint32_t(run.s_step) * done);
    run.t = int32_t(uint32_t(run.t) + uint32_t(run.t_step) * done);
    run.depth = int32_t(uint32_t(run.depth) + uint32_t(run.depth_step) * done);
}

// s, t and depth of a group of four pixels of a run, lane j at pixel x + j,
// starting at run.x; next() moves them on by four pixels.
struct TextureLanes4 {
    I32x4 s, t, depth;
    I32x4 s_step, t_step, depth_step;

    void next() {
        s = s + s_step;
        t = t + t_step;
        depth = depth + depth_step;
    }
};
inline TextureLanes4 texture_lanes4(const TextureRun& run) {
    return {ramp4(run.s, run.s_step),
            ramp4(run.t, run.t_step),
            ramp4(run.depth, run.depth_step),
            splat4(int32_t(uint32_t(run.s_step) * 4)),
            splat4(int32_t(uint32_t(run.t_step) * 4)),
            splat4(int32_t(uint32_t(run.depth_step) * 4))};
}

#if !defined(LUMENORA_SCALAR)
// The same for groups of eight pixels.
struct TextureLanes8 {
    I32x8 s, t, depth;
    I32x8 s_step, t_step, depth_step;

    LUMENORA_WIDE void next() {
        s = s + s_step;
        t = t + t_step;
        depth = depth + depth_step;
    }
};
LUMENORA_WIDE inline TextureLanes8 texture_lanes8(const TextureRun& run) {
    return {ramp8(run.s, run.s_step),
            ramp8(run.t, run.t_step),
            ramp8(run.depth, run.depth_step),
            splat8(int32_t(uint32_t(run.s_step) * 8)),
            splat8(int32_t(uint32_t(run.t_step) * 8)),
            splat8(int32_t(uint32_t(run.depth_step) * 8))};
}
#endif

// Sorts the corners, skips a triangle outside the band's rows or with an
// unusable coordinate, and hands each row of the band to row(y, long_end,
// short_end), the two edge points in either order.
template <typename Row>
[[gnu::always_inline]] inline void
walk_texture_triangle(const TextureCorner& a, const TextureCorner& b, const TextureCorner& c,
                      RasterBand band, const RasterTarget& target, Row&& row) {
    TextureVertex va, vb, vc;
    if (!texture_vertex(a, va) || !texture_vertex(b, vb) || !texture_vertex(c, vc)) return;
    sort_by_row(va, vb, vc);
    if (!rows_overlap_band(va.y, vc.y, band) || !has_drawable_rows(va.y, vb.y, vc.y)) return;
    const RowRange rows = rows_in_target(band, target);
    if (!has_pixels_24_8(va.y, vb.y, vc.y, va.x, vb.x, vc.x, rows.top, rows.bottom, target.width))
        return;
    walk_triangle_rows(
        va.y, vb.y, vc.y, rows.top, rows.bottom, texture_edge(va, vc), texture_edge(va, vb),
        texture_edge(vb, vc),
        [&](int y, const FixedEdge<4>& l, const FixedEdge<4>& s)
            __attribute__((always_inline)) { row(y, span_end(l), span_end(s)); });
}
