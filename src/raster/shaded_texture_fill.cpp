#include "raster/shaded_texture_fill.h"

#include <algorithm>
#include <cstddef>

#include "core/contract.h"
#include "core/simd.h"
#include "raster/map_index.h"
#include "raster/span_groups.h"
#include "raster/span_start.h"
#include "raster/triangle_walk.h"

namespace {

struct ShadedTextureVertex {
    int x, y;
    int32_t blue, green, red, s, t, depth;
};

ShadedTextureVertex shaded_vertex(const ShadedTextureCorner& c) {
    const GouraudVertex& v = c.colour_depth;
    return {point_x(c.point), point_y(c.point), v.blue, v.green, v.red,
            tex_s(c.tex),     tex_t(c.tex),     v.depth};
}

// Lanes x, blue, green, red, s, t in 24.8, depth in 25.7 and a spare 0, each
// stepped by (d x 256) / dy or (d x 128) / dy truncated toward zero: eight
// lanes, so that a row's step is two vector additions.
FixedEdge<8> shaded_edge(const ShadedTextureVertex& p, const ShadedTextureVertex& q) {
    const int dy = q.y - p.y;
    const I32x4 low = set4(p.x, p.blue, p.green, p.red);
    const I32x4 high = set4(p.s * 256, p.t * 256, p.depth * 128, 0);
    return fixed_edge(
        shift_left4(low, 8), high, steps_24_8(set4(q.x, q.blue, q.green, q.red) - low, dy),
        quotients_toward_zero(set4(q.s * 256, q.t * 256, q.depth * 128, 0) - high, dy));
}

ShadedTextureSpanEnd span_end(const FixedEdge<8>& e) {
    return {e.value[0] >> 8, e.value[1], e.value[2], e.value[3],
            e.value[4],      e.value[5], e.value[6]};
}

// The one-pixel form already lights a texel in the lanes, so the groups save
// about two instructions a pixel: their six lanes pay from about 64 pixels on
// (instruction counts of rows of 8 to 48 pixels against the one-pixel form).
constexpr int kShortestLitGroupedRow = 64;
// Groups of eight save twice that and pay from about 12 pixels on, their call
// included (1k sphere, one worker: 52.2 -> 38.9M instructions a frame against
// groups of eight from 64 pixels on).
constexpr int kShortestWideLitRow = 12;

// A started lit-texture row; values and steps: blue, green, red, s, t (24.8)
// and depth (25.7).
using ShadedTextureRun = IntegerSpan<6>;

// Orders, clips and steps the row (start_integer_span); false when nothing of
// it is to be drawn. Inlined into the span, as the texture span's set-up is.
[[gnu::always_inline]] inline bool set_up_shaded_run(int y, ShadedTextureSpanEnd first,
                                                     ShadedTextureSpanEnd second, RasterBand band,
                                                     const RasterTarget& target,
                                                     ShadedTextureRun& run) {
    using End = ShadedTextureSpanEnd;
    return start_integer_span<&End::blue, &End::green, &End::red, &End::s, &End::t, &End::depth>(
        y, first, second, band, target, run);
}

// Pixel by pixel.
[[gnu::always_inline]] inline void draw_shaded_pixels(const ShadedTextureRun& run,
                                                      const uint32_t* texture) {
    // blue, green, red in lanes 0 to 2, so that the packed pixel is 0x00RRGGBB
    I32x4 colour = set4(run.value[0], run.value[1], run.value[2], 0);
    const I32x4 colour_step = set4(run.step[0], run.step[1], run.step[2], 0);
    const int32_t s_step = run.step[3], t_step = run.step[4], depth_step = run.step[5];
    int32_t s = run.value[3], t = run.value[4], depth = run.value[5];
    uint32_t* frame = run.columns.frame;
    int32_t* stored = run.columns.depth;
    for (int x = run.columns.x; x < run.columns.end; ++x) {
        if (depth < stored[x]) {
            stored[x] = depth;
            frame[x] = scale_bytes(texture[map_index(s, t)], colour);
        }
        colour = colour + colour_step;
        s = add_wrapping(s, s_step);
        t = add_wrapping(t, t_step);
        depth = add_wrapping(depth, depth_step);
    }
}

// Four pixels a group (walk_span_groups): the depth test in the lanes, then
// the lit texels of the lanes that pass.
void draw_shaded_groups(const ShadedTextureRun& run, const uint32_t* texture) {
    uint32_t* frame = run.columns.frame;
    int32_t* stored = run.columns.depth;
    const SpanLanes<6> lanes(run.value, run.step);
    walk_span_groups(
        run.columns.x, run.columns.end,
        lanes, [&](int x, const SpanLanes<6>& l) __attribute__((always_inline)) {
            prefetch_ahead(stored, frame, x);
            const I32x4 old_depth = load4(stored + x);
            const I32x4 pass = less4(l.value[5], old_depth);
            if (maskbits4(pass) == 0) return;
            store4(stored + x, select4(pass, l.value[5], old_depth));
            const I32x4 texels = gather4(texture, map_index4(l.value[3], l.value[4]));
            const I32x4 lit = scale_bytes4(texels, l.value[0], l.value[1], l.value[2]);
            store4(frame + x, select4(pass, lit, load4(frame + x)));
        });
}

#if !defined(LUMENORA_SCALAR)
// draw_shaded_groups with groups of eight (walk_span_groups8).
LUMENORA_WIDE void draw_shaded_groups_wide(const ShadedTextureRun& run, const uint32_t* texture) {
    uint32_t* frame = run.columns.frame;
    int32_t* stored = run.columns.depth;
    const SpanLanes8<6> lanes(run.value, run.step);
    walk_span_groups8(
        run.columns.x, run.columns.end,
        lanes, [&](int x, const SpanLanes8<6>& l) LUMENORA_WIDE __attribute__((always_inline)) {
            prefetch_ahead(stored, frame, x);
            const I32x8 old_depth = load8(stored + x);
            const I32x8 pass = less8(l.value[5], old_depth);
            if (maskbits8(pass) == 0) return;
            store8(stored + x, select8(pass, l.value[5], old_depth));
            const I32x8 texels = map_gather8(texture, map_index8(l.value[3], l.value[4]));
            const I32x8 lit = scale_bytes8(texels, l.value[0], l.value[1], l.value[2]);
            store8(frame + x, select8(pass, lit, load8(frame + x)));
        });
}
#endif

// The one pixel of a row from p.x to p.x + 1 of the band's rows, as
// draw_shaded_pixels draws it: p's values, which a left end at x >= 0 leaves
// unstepped.
[[gnu::always_inline]] inline void draw_shaded_pixel(int y, const ShadedTextureSpanEnd& p,
                                                     const uint32_t* texture,
                                                     const RasterTarget& target) {
    if (p.x < 0 || p.x >= target.width) return;
    LUMENORA_ASSERT(y >= 0 && y < target.height, "a span's row lies in the target");
    const std::ptrdiff_t i = std::ptrdiff_t(y) * target.width + p.x;
    if (p.depth < target.depth[i]) {
        target.depth[i] = p.depth;
        target.frame[i] =
            scale_bytes(texture[map_index(p.s, p.t)], set4(p.blue, p.green, p.red, 0));
    }
}

} // namespace

void fill_gouraud_texture_span(int y, ShadedTextureSpanEnd first, ShadedTextureSpanEnd second,
                               RasterBand band, const uint32_t* texture, RasterTarget target,
                               [[maybe_unused]] bool wide) {
    LUMENORA_ASSERT(!wide || cpu_has_wide_lanes(), "eight lanes only where the processor has them");
    ShadedTextureRun run;
    if (!set_up_shaded_run(y, first, second, band, target, run)) return;
#if !defined(LUMENORA_SCALAR)
    if (wide && run.columns.end - run.columns.x >= kShortestWideLitRow)
        return draw_shaded_groups_wide(run, texture);
#endif
    if (run.columns.end - run.columns.x < kShortestLitGroupedRow)
        return draw_shaded_pixels(run, texture);
    draw_shaded_groups(run, texture);
}

void fill_gouraud_texture_span_scalar(int y, ShadedTextureSpanEnd first,
                                      ShadedTextureSpanEnd second, RasterBand band,
                                      const uint32_t* texture, RasterTarget target) {
    ShadedTextureRun run;
    if (set_up_shaded_run(y, first, second, band, target, run)) draw_shaded_pixels(run, texture);
}

[[gnu::flatten]] void fill_gouraud_texture_triangle(const ShadedTextureCorner& a,
                                                    const ShadedTextureCorner& b,
                                                    const ShadedTextureCorner& c, RasterBand band,
                                                    const uint32_t* texture, RasterTarget target) {
    const SortedCorners<ShadedTextureCorner> sorted = sorted_by_row(a, b, c);
    const ShadedTextureVertex pa = shaded_vertex(*sorted.a);
    const ShadedTextureVertex pb = shaded_vertex(*sorted.b);
    const ShadedTextureVertex pc = shaded_vertex(*sorted.c);
    if (!rows_overlap_band(pa.y, pc.y, band) || !has_drawable_rows(pa.y, pb.y, pc.y)) return;
    const RowRange rows = rows_in_target(band, target);
    if (!has_pixels_24_8_at_once(pa.y, pb.y, pc.y, pa.x, pb.x, pc.x, rows.top, rows.bottom,
                                 target.width))
        return;
    with_widest_lanes([&](auto wide) {
        walk_triangle_rows_with(
            pa.y, pb.y, pc.y, rows.top, rows.bottom, [&] { return shaded_edge(pa, pc); },
            [&] { return shaded_edge(pa, pb); }, [&] { return shaded_edge(pb, pc); },
            [&](int y, const FixedEdge<8>& l, const FixedEdge<8>& s) {
                // a row one pixel wide, most rows of a fine mesh, needs no steps
                const ShadedTextureSpanEnd first = span_end(l), second = span_end(s);
                if (second.x - first.x == 1) return draw_shaded_pixel(y, first, texture, target);
                if (first.x - second.x == 1) return draw_shaded_pixel(y, second, texture, target);
                fill_gouraud_texture_span(y, first, second, band, texture, target, wide.value);
            });
    });
}
