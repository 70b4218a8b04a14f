#include "raster/texture_triangle.h"

#include <algorithm>
#include <cstddef>

#include "core/contract.h"
#include "core/simd.h"
#include "raster/map_index.h"
#include "raster/span_start.h"
#include "raster/triangle_walk.h"

namespace {

struct TextureVertex {
    int x, y;
    int32_t s, t, depth;
};

TextureVertex texture_vertex(const TextureCorner& c) {
    return {point_x(c.point), point_y(c.point), tex_s(c.tex), tex_t(c.tex), c.depth};
}

// A coordinate of 512 lies on the map's far border: it reads as 511.
// Returns false for one the map cannot hold.
bool usable_coordinate(int32_t& value) {
    if (value < 0 || value > kMapLast + 1) return false;
    value = std::min(value, kMapLast);
    return true;
}

// x, s, t and depth in 24.8, each stepped by (d x 256) / dy
FixedEdge<4> texture_edge(const TextureVertex& p, const TextureVertex& q) {
    const int dy = q.y - p.y;
    return {{p.x * 256, p.s * 256, p.t * 256, p.depth * 256},
            {step_24_8(q.x - p.x, dy), step_24_8(q.s - p.s, dy), step_24_8(q.t - p.t, dy),
             step_24_8(q.depth - p.depth, dy)}};
}

TextureSpanEnd span_end(const FixedEdge<4>& e) {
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

// Pixel by pixel from run.x to run.end.
[[gnu::always_inline]] inline void draw_texture_pixels(TextureRun run, const uint32_t* map) {
    for (int x = run.x; x < run.end; ++x) {
        if (run.depth < run.stored[x]) {
            run.stored[x] = run.depth;
            run.frame[x] = map[map_index(run.s, run.t)];
        }
        run.s = add_wrapping(run.s, run.s_step);
        run.t = add_wrapping(run.t, run.t_step);
        run.depth = add_wrapping(run.depth, run.depth_step);
    }
}

// Four pixels a group: the depth test in the lanes, then the texels of the
// lanes that pass; the last one to three pixels one by one.
void draw_texture_groups(TextureRun run, const uint32_t* map) {
    I32x4 depth = ramp4(run.depth, run.depth_step);
    I32x4 s = ramp4(run.s, run.s_step);
    I32x4 t = ramp4(run.t, run.t_step);
    const I32x4 depth_step4 = splat4(int32_t(uint32_t(run.depth_step) * 4));
    const I32x4 s_step4 = splat4(int32_t(uint32_t(run.s_step) * 4));
    const I32x4 t_step4 = splat4(int32_t(uint32_t(run.t_step) * 4));
    int x = run.x;
    for (; run.end - x >= 4; x += 4) {
        const I32x4 old_depth = load4(run.stored + x);
        const I32x4 pass = less4(depth, old_depth);
        if (maskbits4(pass) != 0) {
            store4(run.stored + x, select4(pass, depth, old_depth));
            const I32x4 texels = gather4(map, map_index4(s, t));
            store4(run.frame + x, select4(pass, texels, load4(run.frame + x)));
        }
        depth = depth + depth_step4;
        s = s + s_step4;
        t = t + t_step4;
    }
    run.x = x;
    run.s = lane(s, 0);
    run.t = lane(t, 0);
    run.depth = lane(depth, 0);
    draw_texture_pixels(run, map);
}

#if !defined(LUMENORA_SCALAR)
// Below this the groups of eight lose to those of four: they save a group's
// work every eight pixels but pay a call and their own set-up
// (raster_spans_bench, rows of 16 to 64).
constexpr int kShortestWideTextureRow = 48;

// Eight pixels a group as draw_texture_groups draws four; then one group of
// four where four or more pixels are left, and the last one to three pixels
// one by one.
LUMENORA_WIDE void draw_texture_groups_wide(TextureRun run, const uint32_t* map) {
    I32x8 depth = ramp8(run.depth, run.depth_step);
    I32x8 s = ramp8(run.s, run.s_step);
    I32x8 t = ramp8(run.t, run.t_step);
    const I32x8 depth_step8 = splat8(int32_t(uint32_t(run.depth_step) * 8));
    const I32x8 s_step8 = splat8(int32_t(uint32_t(run.s_step) * 8));
    const I32x8 t_step8 = splat8(int32_t(uint32_t(run.t_step) * 8));
    int x = run.x;
    for (; run.end - x >= 8; x += 8) {
        const I32x8 old_depth = load8(run.stored + x);
        const I32x8 pass = less8(depth, old_depth);
        if (maskbits8(pass) != 0) {
            store8(run.stored + x, select8(pass, depth, old_depth));
            const I32x8 texels = gather8(map, map_index8(s, t));
            store8(run.frame + x, select8(pass, texels, load8(run.frame + x)));
        }
        depth = depth + depth_step8;
        s = s + s_step8;
        t = t + t_step8;
    }
    if (run.end - x >= 4) {
        const I32x4 old_depth = load4(run.stored + x);
        const I32x4 pass = less4(low_half(depth), old_depth);
        if (maskbits4(pass) != 0) {
            store4(run.stored + x, select4(pass, low_half(depth), old_depth));
            const I32x4 texels = gather4(map, map_index4(low_half(s), low_half(t)));
            store4(run.frame + x, select4(pass, texels, load4(run.frame + x)));
        }
        x += 4;
    }
    const uint32_t done = uint32_t(x - run.x);
    run.x = x;
    run.s = int32_t(uint32_t(run.s) + uint32_t(run.s_step) * done);
    run.t = int32_t(uint32_t(run.t) + uint32_t(run.t_step) * done);
    run.depth = int32_t(uint32_t(run.depth) + uint32_t(run.depth_step) * done);
    draw_texture_pixels(run, map);
}
#endif

// The one pixel of a row from p.x to p.x + 1, as draw_texture_pixels draws
// it: p's values, which a left end at x >= 0 leaves unstepped.
[[gnu::always_inline]] inline void draw_texture_pixel(int y, const TextureSpanEnd& p,
                                                      const uint32_t* map, RasterBand band,
                                                      const RasterTarget& target) {
    if (y < band.top || y >= band.bottom || p.x < 0 || p.x >= target.width) return;
    LUMENORA_ASSERT(y >= 0 && y < target.height, "a span's row lies in the target");
    const std::ptrdiff_t i = std::ptrdiff_t(y) * target.width + p.x;
    if (p.depth < target.depth[i]) {
        target.depth[i] = p.depth;
        target.frame[i] = map[map_index(p.s, p.t)];
    }
}

// One row between two edge points in either order; inlined into the
// triangle walk, which calls it for every row of a fine mesh. A row one pixel
// wide, most rows of a fine mesh, needs no steps. Long rows take groups of
// eight where `wide` (only where cpu_has_wide_lanes()).
[[gnu::always_inline]] inline void draw_texture_row(int y, TextureSpanEnd first,
                                                    TextureSpanEnd second, const uint32_t* map,
                                                    RasterBand band, const RasterTarget& target,
                                                    [[maybe_unused]] bool wide) {
    if (second.x - first.x == 1) return draw_texture_pixel(y, first, map, band, target);
    if (first.x - second.x == 1) return draw_texture_pixel(y, second, map, band, target);
    TextureRun run;
    if (!set_up_texture_run(y, first, second, band, target, run)) return;
    // rows of fewer than four pixels, most rows of a fine mesh, skip the group set-up
    if (run.end - run.x < 4) return draw_texture_pixels(run, map);
#if !defined(LUMENORA_SCALAR)
    if (wide && run.end - run.x >= kShortestWideTextureRow)
        return draw_texture_groups_wide(run, map);
#endif
    draw_texture_groups(run, map);
}

} // namespace

void fill_texture_span(int y, TextureSpanEnd first, TextureSpanEnd second, const uint32_t* map,
                       RasterBand band, RasterTarget target, bool wide) {
    LUMENORA_ASSERT(!wide || cpu_has_wide_lanes(), "eight lanes only where the processor has them");
    draw_texture_row(y, first, second, map, band, target, wide);
}

void fill_texture_span_scalar(int y, TextureSpanEnd first, TextureSpanEnd second,
                              const uint32_t* map, RasterBand band, RasterTarget target) {
    TextureRun run;
    if (set_up_texture_run(y, first, second, band, target, run)) draw_texture_pixels(run, map);
}

[[gnu::flatten]] void fill_texture_triangle(TextureCorner a, TextureCorner b, TextureCorner c,
                                            RasterBand band, const uint32_t* map,
                                            RasterTarget target) {
    TextureVertex va = texture_vertex(a);
    TextureVertex vb = texture_vertex(b);
    TextureVertex vc = texture_vertex(c);
    sort_by_row(va, vb, vc);
    if (!rows_overlap_band(va.y, vc.y, band) || !has_drawable_rows(va.y, vb.y, vc.y)) return;
    const RowRange rows = rows_in_target(band, target);
    for (TextureVertex* v : {&va, &vb, &vc})
        if (!usable_coordinate(v->s) || !usable_coordinate(v->t)) return;
    const bool wide = cpu_has_wide_lanes();
    walk_triangle_rows(va.y, vb.y, vc.y, rows.top, rows.bottom, texture_edge(va, vc),
                       texture_edge(va, vb), texture_edge(vb, vc),
                       [&](int y, const FixedEdge<4>& l, const FixedEdge<4>& s) {
                           draw_texture_row(y, span_end(l), span_end(s), map, band, target, wide);
                       });
}
