#pragma once
// Vertices, edges and spans with four texture coordinates stepped as one
// vector, shared by the bump fillers and the double-texture filler.

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "core/contract.h"
#include "core/raster_types.h"
#include "core/simd.h"
#include "raster/span_groups.h"
#include "raster/span_start.h"
#include "raster/triangle_walk.h"

// One end of a span. All values 24.8: coord holds texture s, t and
// environment s, t; second holds a second texture s, t (bump-and-texture only).
struct CoordSpanEnd {
    int x;
    int32_t depth;
    int32_t coord[4];
    int32_t second[2];
};

struct CoordVertex {
    int x, y;
    int32_t depth;
    int32_t coord[4]; // texture s, t, environment s, t
    int32_t second[2];
};

// One corner of a triangle that reads two maps: screen point, i16 depth,
// texture coordinates (tex_coords) and environment coordinates (the sphere
// coordinates of the view normal).
struct MappedCorner {
    PackedPoint point;
    int16_t depth;
    TexCoord tex;
    TexCoord env;
};

inline CoordVertex coord_vertex(const MappedCorner& c, TexCoord second = {}) {
    return {point_x(c.point),
            point_y(c.point),
            c.depth,
            {tex_s(c.tex), tex_t(c.tex), tex_s(c.env), tex_t(c.env)},
            {tex_s(second), tex_t(second)}};
}

inline I32x4 coord_difference(const CoordVertex& p, const CoordVertex& q) {
    return set4(q.coord[0] - p.coord[0], q.coord[1] - p.coord[1], q.coord[2] - p.coord[2],
                q.coord[3] - p.coord[3]);
}

// One edge of a coordinate triangle: x, depth and the second s, t in the
// lanes of `rest`, the four coordinates in those of `coord` (all 24.8), each
// with its step a row. Sums wrap as FixedEdge's do, so that advancing by n
// rows gives exactly what n single steps would.
struct CoordEdge {
    I32x4 rest, rest_step;
    I32x4 coord, coord_step;

    void next() {
        rest = rest + rest_step;
        coord = coord + coord_step;
    }
    // rows x step added by doubling the steps, which wraps as the product
    // does and costs nothing for the usual 0 rows
    void advance(int rows) {
        LUMENORA_ASSERT(rows >= 0, "an edge advances downwards");
        I32x4 rest_steps = rest_step, coord_steps = coord_step;
        for (uint32_t n = uint32_t(rows); n != 0; n >>= 1) {
            if (n & 1u) {
                rest = rest + rest_steps;
                coord = coord + coord_steps;
            }
            rest_steps = rest_steps + rest_steps;
            coord_steps = coord_steps + coord_steps;
        }
    }
};

// x and depth step by (d x 256) / dy; the four coordinates by
// d x (255 x 1 / dy), the reciprocal from the shared estimate, taken to the
// nearest integer. With 255 rather than 256 the coordinates reach 255/256 of
// the way along the edge. The second s, t stay 0.
inline CoordEdge coord_edge_255(const CoordVertex& p, const CoordVertex& q) {
    const int dy = q.y - p.y;
    CoordEdge e{set4(p.x * 256, p.depth * 256, 0, 0),
                set4(step_24_8(q.x - p.x, dy), step_24_8(q.depth - p.depth, dy), 0, 0),
                set4(p.coord[0] * 256, p.coord[1] * 256, p.coord[2] * 256, p.coord[3] * 256),
                splat4(0)};
    if (dy != 0) {
        const float scale = 255.0f * rcp_fast(float(dy));
        e.coord_step = round4(to_float4(coord_difference(p, q)) * splat4(scale));
    }
    return e;
}

// The span end of an edge.
inline CoordSpanEnd coord_span_end(const CoordEdge& e) {
    alignas(16) int32_t rest[4];
    store4(rest, e.rest);
    CoordSpanEnd end{rest[0] >> 8, rest[1], {}, {rest[2], rest[3]}};
    store4(end.coord, e.coord);
    return end;
}

// The rows of a coordinate triangle sorted by row (va, vb, vc) inside `rows`,
// its edges made by kEdge(p, q): span(y, one end, other end, wide) draws a
// row, the whole walk compiled for eight lanes where the processor has them
// (with_widest_lanes).
template <auto kEdge, typename Span>
[[gnu::always_inline]] inline void walk_coord_rows(const CoordVertex& va, const CoordVertex& vb,
                                                   const CoordVertex& vc, RowRange rows,
                                                   Span&& span) {
    with_widest_lanes([&](auto wide) {
        walk_triangle_rows_with(
            va.y, vb.y, vc.y, rows.top, rows.bottom, [&] { return kEdge(va, vc); },
            [&] { return kEdge(va, vb); }, [&] { return kEdge(vb, vc); },
            [&](int y, const CoordEdge& l, const CoordEdge& s) {
                span(y, coord_span_end(l), coord_span_end(s), wide.value);
            });
    });
}

// The per-pixel steps (right - left) / dx in single precision, taken to the
// nearest integer: one vector division for four values. A row one pixel wide,
// most rows of a fine mesh, never steps: its steps are 0, with no division.
inline I32x4 span_steps(I32x4 left, I32x4 right, int dx) {
    if (dx == 1) return splat4(0);
    return round4(to_float4(right - left) / splat4(float(dx)));
}

// A started coordinate row: pixels columns.x .. columns.end - 1 and, at
// columns.x, the values texture s, t, environment s, t, depth and second s, t
// (all 24.8) with their steps per pixel.
struct CoordRun {
    SpanColumns columns;
    int32_t value[7];
    int32_t step[7];
};

// start_span, then the coordinates stepped by rounded float steps and the depth
// by an integer step truncated toward zero, all advanced past the columns left
// of the view; the second s, t are left unset (start_bump_texture_run sets
// them). False when nothing is to be drawn. A row one pixel wide takes steps
// of 0, as span_steps gives it.
// The ends are left in their drawing order, as start_span leaves them.
[[gnu::always_inline]] inline bool start_coord_run(int y, CoordSpanEnd& first, CoordSpanEnd& other,
                                                   RasterBand band, const RasterTarget& target,
                                                   CoordRun& run) {
    if (!start_span(y, first, other, band, target, run.columns)) return false;
    const int dx = run.columns.dx;
    I32x4 coord = load4(first.coord);
    const I32x4 coord_step = span_steps(coord, load4(other.coord), dx);
    const int32_t depth_step = dx == 1 ? 0 : (other.depth - first.depth) / dx;
    int32_t depth = first.depth;
    const int skipped = run.columns.skipped;
    if (skipped > 0) {
        coord = advance_lanes(coord, coord_step, skipped);
        depth = int32_t(uint32_t(depth) + uint32_t(depth_step) * uint32_t(skipped));
    }
    store4(run.value, coord);
    store4(run.step, coord_step);
    run.value[4] = depth;
    run.step[4] = depth_step;
    return true;
}

// Pixel by pixel: `pixel(c)` gives the colour of a pixel that passes the depth
// test from the four running coordinates c (24.8); its depth is stored as
// well.
template <typename Pixel>
[[gnu::always_inline]] inline void draw_coord_pixels(const CoordRun& run, Pixel pixel) {
    I32x4 coord = load4(run.value);
    const I32x4 coord_step = load4(run.step);
    const int32_t depth_step = run.step[4];
    int32_t depth = run.value[4];
    uint32_t* frame = run.columns.frame;
    int32_t* stored = run.columns.depth;
    for (int x = run.columns.x; x < run.columns.end; ++x) {
        if (depth < stored[x]) {
            alignas(16) int32_t c[4];
            store4(c, coord);
            frame[x] = pixel(c);
            stored[x] = depth;
        }
        coord = coord + coord_step;
        depth = add_wrapping(depth, depth_step);
    }
}

// The run's first N values and their steps, for the lanes of its groups.
template <int N> struct CoordStart {
    static_assert(N == 5 || N == 7, "the coordinates and depth, with or without the second pair");
    int32_t value[N];
    int32_t step[N];

    [[gnu::always_inline]] explicit CoordStart(const CoordRun& run) {
#pragma GCC unroll 8
        for (int i = 0; i < N; ++i) {
            value[i] = run.value[i];
            step[i] = run.step[i];
        }
    }
};

// Four pixels a group over the run's first N values (walk_span_groups):
// `pixels(lanes)` gives the colours of four pixels from the lanes of those
// values, in the order of CoordRun::value, and is called when any of the four
// passes the depth test; the lanes that pass take its colour and their depth.
template <int N, typename Pixels> void draw_coord_groups(const CoordRun& run, Pixels pixels) {
    uint32_t* frame = run.columns.frame;
    int32_t* stored = run.columns.depth;
    const CoordStart<N> start(run);
    walk_span_groups(
        run.columns.x, run.columns.end, SpanLanes<N>(start.value, start.step),
        [&](int x, const SpanLanes<N>& l) __attribute__((always_inline)) {
            prefetch_ahead(stored, frame, x);
            const I32x4 old_depth = load4(stored + x);
            const I32x4 pass = less4(l.value[4], old_depth);
            if (maskbits4(pass) == 0) return;
            store4(stored + x, select4(pass, l.value[4], old_depth));
            store4(frame + x, select4(pass, pixels(l.value), load4(frame + x)));
        });
}

#if !defined(LUMENORA_SCALAR)
// draw_coord_groups with groups of eight (walk_span_groups8), over a run of
// eight or more pixels: `pixels(lanes)` gives the colours of eight pixels.
template <int N, typename Pixels>
LUMENORA_WIDE void draw_coord_groups8(const CoordRun& run, Pixels pixels) {
    uint32_t* frame = run.columns.frame;
    int32_t* stored = run.columns.depth;
    const CoordStart<N> start(run);
    walk_span_groups8(
        run.columns.x, run.columns.end, SpanLanes8<N>(start.value, start.step),
        [&](int x, const SpanLanes8<N>& l) LUMENORA_WIDE __attribute__((always_inline)) {
            prefetch_ahead(stored, frame, x);
            const I32x8 old_depth = load8(stored + x);
            const I32x8 pass = less8(l.value[4], old_depth);
            if (maskbits8(pass) == 0) return;
            store8(stored + x, select8(pass, l.value[4], old_depth));
            store8(frame + x, select8(pass, pixels(l.value), load8(frame + x)));
        });
}
#endif
