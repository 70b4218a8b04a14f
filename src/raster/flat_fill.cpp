#include "raster/flat_fill.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "core/contract.h"
#include "core/simd.h"
#include "raster/span_groups.h"
#include "raster/span_start.h"
#include "raster/triangle_walk.h"

namespace {

struct FlatVertex {
    int x, y;
    int32_t depth;
};

struct FloatVertex {
    int x, y;
    float depth;
};

// Edge of the float-depth triangle: x in 24.8, depth a float stepped by
// repeated addition, one 32-bit rounding a row.
struct FloatEdge {
    int32_t x, x_step;
    float depth, depth_step;

    void next() {
        x = int32_t(uint32_t(x) + uint32_t(x_step));
        depth += depth_step;
    }
    void advance(int rows) {
        for (int i = 0; i < rows; ++i) next();
    }
};

FixedEdge<2> flat_edge(const FlatVertex& p, const FlatVertex& q) {
    const int dy = q.y - p.y;
    // x in 22.10 and depth in 24.8, divisions truncated toward zero
    return {{p.x * 1024, p.depth * 256},
            {dy == 0 ? 0 : ((q.x - p.x) * 1024) / dy, step_24_8(q.depth - p.depth, dy)}};
}

FloatEdge float_edge(const FloatVertex& p, const FloatVertex& q) {
    const int dy = q.y - p.y;
    return {p.x * 256, step_24_8(q.x - p.x, dy), p.depth,
            dy == 0 ? 0.0f : (q.depth - p.depth) / float(dy)};
}

// A clipped flat row: pixels x .. end - 1 of the rows' frame and depth, with
// the depth (24.8) at x and its step per pixel.
struct FlatRun {
    int x, end;
    int32_t depth, depth_step;
    uint32_t* frame;
    int32_t* stored;
};

// Orders, clips and steps the row (start_integer_span); false when nothing of
// it is to be drawn. Inlined into the span, as the texture span's set-up is.
[[gnu::always_inline]] inline bool set_up_flat_run(int y, FlatSpanEnd first, FlatSpanEnd second,
                                                   RasterBand band, const RasterTarget& target,
                                                   FlatRun& run) {
    IntegerSpan<1> span;
    if (!start_integer_span<&FlatSpanEnd::depth>(y, first, second, band, target, span))
        return false;
    run = {span.columns.x, span.columns.end,   span.value[0],
           span.step[0],   span.columns.frame, span.columns.depth};
    return true;
}

// Pixel by pixel from run.x to run.end.
[[gnu::always_inline]] inline void draw_flat_pixels(FlatRun run, uint32_t colour) {
    for (int x = run.x; x < run.end; ++x) {
        if (run.depth < run.stored[x]) {
            run.stored[x] = run.depth;
            run.frame[x] = colour;
        }
        run.depth = add_wrapping(run.depth, run.depth_step);
    }
}

// The one pixel of a row from p.x to p.x + 1, as draw_flat_pixels draws it:
// p's depth, which a left end at x >= 0 leaves unstepped.
[[gnu::always_inline]] inline void draw_flat_pixel(int y, FlatSpanEnd p, uint32_t colour,
                                                   RasterBand band, const RasterTarget& target) {
    if (y < band.top || y >= band.bottom || p.x < 0 || p.x >= target.width) return;
    LUMENORA_ASSERT(y >= 0 && y < target.height, "a span's row lies in the target");
    const std::ptrdiff_t i = std::ptrdiff_t(y) * target.width + p.x;
    if (p.depth < target.depth[i]) {
        target.depth[i] = p.depth;
        target.frame[i] = colour;
    }
}

// Four pixels a group over a run of four or more (walk_span_groups).
void draw_flat_groups(const FlatRun& run, uint32_t colour) {
    const I32x4 fill = splat4(int32_t(colour));
    const SpanLanes<1> lanes({run.depth}, {run.depth_step});
    walk_span_groups(
        run.x, run.end, lanes, [&](int x, const SpanLanes<1>& l) __attribute__((always_inline)) {
            const I32x4 old_depth = load4(run.stored + x);
            const I32x4 pass = less4(l.value[0], old_depth);
            if (maskbits4(pass) != 0) {
                store4(run.stored + x, select4(pass, l.value[0], old_depth));
                store4(run.frame + x, select4(pass, fill, load4(run.frame + x)));
            }
        });
}

// The float-depth filler covers the whole view.
RasterBand whole_target(const RasterTarget& target) {
    return {0, int16_t(target.height), 0, int16_t(target.width)};
}

} // namespace

void fill_flat_span(int y, FlatSpanEnd first, FlatSpanEnd second, uint32_t colour, RasterBand band,
                    RasterTarget target) {
    // a row one pixel wide, most rows of a fine mesh, needs no depth step
    if (second.x - first.x == 1) return draw_flat_pixel(y, first, colour, band, target);
    if (first.x - second.x == 1) return draw_flat_pixel(y, second, colour, band, target);
    FlatRun run;
    if (!set_up_flat_run(y, first, second, band, target, run)) return;
    if (run.end - run.x < kShortestGroupedRow) {
        draw_flat_pixels(run, colour);
    } else {
        draw_flat_groups(run, colour);
    }
}

void fill_flat_span_scalar(int y, FlatSpanEnd first, FlatSpanEnd second, uint32_t colour,
                           RasterBand band, RasterTarget target) {
    FlatRun run;
    if (set_up_flat_run(y, first, second, band, target, run)) draw_flat_pixels(run, colour);
}

[[gnu::flatten]] void fill_flat_triangle(const ScreenVertex& a, const ScreenVertex& b,
                                         const ScreenVertex& c, uint32_t colour, RasterBand band,
                                         RasterTarget target) {
    FlatVertex va{point_x(a.point), point_y(a.point), a.depth};
    FlatVertex vb{point_x(b.point), point_y(b.point), b.depth};
    FlatVertex vc{point_x(c.point), point_y(c.point), c.depth};
    sort_by_row(va, vb, vc);
    if (!rows_overlap_band(va.y, vc.y, band) || !has_drawable_rows(va.y, vb.y, vc.y)) return;
    const RowRange rows = rows_in_target(band, target);
    walk_triangle_rows(va.y, vb.y, vc.y, rows.top, rows.bottom, flat_edge(va, vc),
                       flat_edge(va, vb), flat_edge(vb, vc),
                       [&](int y, const FixedEdge<2>& l, const FixedEdge<2>& s) {
                           fill_flat_span(y, {l.value[0] >> 10, l.value[1]},
                                          {s.value[0] >> 10, s.value[1]}, colour, band, target);
                       });
}

void fill_flat_span_float(int y, FlatFloatSpanEnd first, FlatFloatSpanEnd second, uint32_t colour,
                          RasterTarget target) {
    SpanColumns span;
    if (!start_span(y, first, second, whole_target(target), target, span)) return;
    const float step = (second.depth - first.depth) / float(span.dx);
    float depth = first.depth;
    if (span.skipped > 0) depth += step * float(span.skipped);
    int x = span.x;
    const int end = span.end;
    uint32_t* frame = span.frame;
    int32_t* stored = span.depth;
    int32_t* frame_words = reinterpret_cast<int32_t*>(frame);
    F32x4 group = splat4(depth) + splat4(step) * set4(0.0f, 1.0f, 2.0f, 3.0f);
    const F32x4 group_step = splat4(step * 4.0f);
    const I32x4 fill = splat4(int32_t(colour));
    for (; end - x >= 4; x += 4) {
        const I32x4 old_depth = load4(stored + x);
        const I32x4 pass = less4(group, as_float4(old_depth));
        if (maskbits4(pass) != 0) {
            store4(stored + x, select4(pass, as_int4(group), old_depth));
            store4(frame_words + x, select4(pass, fill, load4(frame_words + x)));
        }
        group = group + group_step;
    }
    // the last one to three pixels take the next lanes of the current group
    for (int i = 0; x < end; ++i, ++x) {
        const float z = lane(group, i);
        if (z < std::bit_cast<float>(stored[x])) {
            stored[x] = std::bit_cast<int32_t>(z);
            frame[x] = colour;
        }
    }
}

[[gnu::flatten]] void fill_flat_triangle_float(FloatDepthCorner a, FloatDepthCorner b,
                                               FloatDepthCorner c, uint32_t colour, RasterBand band,
                                               RasterTarget target) {
    FloatVertex va{point_x(a.point), point_y(a.point), a.depth};
    FloatVertex vb{point_x(b.point), point_y(b.point), b.depth};
    FloatVertex vc{point_x(c.point), point_y(c.point), c.depth};
    sort_by_row(va, vb, vc);
    if ((va.x < 0 && vb.x < 0 && vc.x < 0) || (va.y < 0 && vb.y < 0 && vc.y < 0) ||
        !has_drawable_rows(va.y, vb.y, vc.y))
        return;
    // rows above the band are stepped one by one so that the float depths
    // accumulate exactly as a walk over every row would
    const int top = std::max<int>(band.top, 0), bottom = std::min<int>(band.bottom, target.height);
    walk_triangle_rows(
        va.y, vb.y, vc.y, top, bottom, float_edge(va, vc), float_edge(va, vb), float_edge(vb, vc),
        [&](int y, const FloatEdge& l, const FloatEdge& s) {
            fill_flat_span_float(y, {l.x >> 8, l.depth}, {s.x >> 8, s.depth}, colour, target);
        });
}
