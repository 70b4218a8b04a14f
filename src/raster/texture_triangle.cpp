#include "raster/texture_triangle.h"

#include <algorithm>
#include <cstddef>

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

// One row between two edge points in either order; inlined into the
// triangle walk, which calls it for every row of a fine mesh.
[[gnu::always_inline]] inline void draw_texture_row(int y, TextureSpanEnd first,
                                                    TextureSpanEnd second, const uint32_t* map,
                                                    RasterBand band, const RasterTarget& target) {
    TextureRun run;
    if (!set_up_texture_run(y, first, second, band, target, run)) return;
    // rows of fewer than four pixels, most rows of a fine mesh, skip the group set-up
    if (run.end - run.x < 4) {
        draw_texture_pixels(run, map);
    } else {
        draw_texture_groups(run, map);
    }
}

} // namespace

void fill_texture_span(int y, TextureSpanEnd first, TextureSpanEnd second, const uint32_t* map,
                       RasterBand band, RasterTarget target) {
    draw_texture_row(y, first, second, map, band, target);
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
    walk_triangle_rows(va.y, vb.y, vc.y, rows.top, rows.bottom, texture_edge(va, vc),
                       texture_edge(va, vb), texture_edge(vb, vc),
                       [&](int y, const FixedEdge<4>& l, const FixedEdge<4>& s) {
                           draw_texture_row(y, span_end(l), span_end(s), map, band, target);
                       });
}
