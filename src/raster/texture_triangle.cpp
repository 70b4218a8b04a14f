#include "raster/texture_triangle.h"

#include <algorithm>
#include <cstddef>

#include "core/contract.h"
#include "core/simd.h"
#include "raster/map_index.h"
#include "raster/span_groups.h"
#include "raster/texture_walk.h"

namespace {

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

// The texture lanes of a run: s, t and depth, in that order.
struct TextureValues {
    int32_t value[3], step[3];
};
inline TextureValues texture_values(const TextureRun& run) {
    return {{run.s, run.t, run.depth}, {run.s_step, run.t_step, run.depth_step}};
}

// One group of four pixels at x, s, t and depth in lanes.value[0 to 2]: the
// depth test in the lanes, then the texels of the lanes that pass.
[[gnu::always_inline]] inline void draw_texture_group(const TextureRun& run, const uint32_t* map,
                                                      int x, const SpanLanes<3>& lanes) {
    const I32x4 old_depth = load4(run.stored + x);
    const I32x4 pass = less4(lanes.value[2], old_depth);
    if (maskbits4(pass) == 0) return;
    store4(run.stored + x, select4(pass, lanes.value[2], old_depth));
    const I32x4 texels = gather4(map, map_index4(lanes.value[0], lanes.value[1]));
    store4(run.frame + x, select4(pass, texels, load4(run.frame + x)));
}

// A run of four or more pixels in groups of four, the last one ending at the
// run's last pixel (walk_span_groups).
[[gnu::always_inline]] inline void draw_texture_groups(const TextureRun& run, const uint32_t* map) {
    const TextureValues v = texture_values(run);
    walk_span_groups(
        run.x, run.end, SpanLanes<3>(v.value, v.step),
        [&](int x, const SpanLanes<3>& lanes)
            __attribute__((always_inline)) { draw_texture_group(run, map, x, lanes); });
}

#if !defined(LUMENORA_SCALAR)
// The same for a group of eight pixels.
[[gnu::always_inline]] LUMENORA_WIDE inline void
draw_texture_group8(const TextureRun& run, const uint32_t* map, int x, const SpanLanes8<3>& lanes) {
    const I32x8 old_depth = load8(run.stored + x);
    const I32x8 pass = less8(lanes.value[2], old_depth);
    if (maskbits8(pass) == 0) return;
    store8(run.stored + x, select8(pass, lanes.value[2], old_depth));
    const I32x8 texels = map_gather8(map, map_index8(lanes.value[0], lanes.value[1]));
    store8(run.frame + x, select8(pass, texels, load8(run.frame + x)));
}

// A run of eight or more pixels in groups of eight, the last one ending at the
// run's last pixel (walk_span_groups8). Worth its call from eight pixels on
// (1k sphere, mode 3: 29.3 -> 23.9M instructions a frame against groups of
// four below 48 pixels).
LUMENORA_WIDE void draw_texture_groups_wide(const TextureRun& run, const uint32_t* map) {
    const TextureValues v = texture_values(run);
    walk_span_groups8(
        run.x, run.end, SpanLanes8<3>(v.value, v.step),
        [&](int x, const SpanLanes8<3>& lanes) LUMENORA_WIDE
        __attribute__((always_inline)) { draw_texture_group8(run, map, x, lanes); });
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

// The start of a row between two edge points in either order; inlined into
// the triangle walk, which calls it for every row of a fine mesh. A row one
// pixel wide, most rows of a fine mesh, needs no steps: it is drawn here.
// True when `run` is set up for the caller to draw.
[[gnu::always_inline]] inline bool start_texture_row(int y, TextureSpanEnd first,
                                                     TextureSpanEnd second, const uint32_t* map,
                                                     RasterBand band, const RasterTarget& target,
                                                     TextureRun& run) {
    if (second.x - first.x == 1) {
        draw_texture_pixel(y, first, map, band, target);
        return false;
    }
    if (first.x - second.x == 1) {
        draw_texture_pixel(y, second, map, band, target);
        return false;
    }
    return set_up_texture_run(y, first, second, band, target, run);
}

// A run in groups of four, of eight where `wide` and the run has eight pixels
// or more; runs of fewer than four pixels, most rows of a fine mesh, skip the
// group set-up.
[[gnu::always_inline]] inline void draw_texture_run(const TextureRun& run, const uint32_t* map,
                                                    [[maybe_unused]] bool wide) {
    if (run.end - run.x < 4) return draw_texture_pixels(run, map);
#if !defined(LUMENORA_SCALAR)
    if (wide && run.end - run.x >= 8) return draw_texture_groups_wide(run, map);
#endif
    draw_texture_groups(run, map);
}

// One row between two edge points in either order (start_texture_row,
// draw_texture_run).
[[gnu::always_inline]] inline void draw_texture_row(int y, TextureSpanEnd first,
                                                    TextureSpanEnd second, const uint32_t* map,
                                                    RasterBand band, const RasterTarget& target,
                                                    bool wide) {
    TextureRun run;
    if (start_texture_row(y, first, second, map, band, target, run))
        draw_texture_run(run, map, wide);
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

[[gnu::flatten]] void fill_texture_triangle(const TextureCorner& a, const TextureCorner& b,
                                            const TextureCorner& c, RasterBand band,
                                            const uint32_t* map, RasterTarget target) {
    with_widest_lanes([&](auto wide) {
        walk_texture_triangle(
            a, b, c, band, target,
            [&](int y, const TextureSpanEnd& first, const TextureSpanEnd& second)
                __attribute__((always_inline)) {
                    draw_texture_row(y, first, second, map, band, target, wide.value);
                });
    });
}
