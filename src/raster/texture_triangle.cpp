#include "raster/texture_triangle.h"

#include <algorithm>
#include <cstddef>

#include "core/contract.h"
#include "core/simd.h"
#include "raster/map_index.h"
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

// Four pixels a group: the depth test in the lanes, then the texels of the
// lanes that pass; the last one to three pixels one by one.
void draw_texture_groups(TextureRun run, const uint32_t* map) {
    TextureLanes4 lanes = texture_lanes4(run);
    int x = run.x;
    for (; run.end - x >= 4; x += 4) {
        const I32x4 old_depth = load4(run.stored + x);
        const I32x4 pass = less4(lanes.depth, old_depth);
        if (maskbits4(pass) != 0) {
            store4(run.stored + x, select4(pass, lanes.depth, old_depth));
            const I32x4 texels = gather4(map, map_index4(lanes.s, lanes.t));
            store4(run.frame + x, select4(pass, texels, load4(run.frame + x)));
        }
        lanes.next();
    }
    advance_run(run, x);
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
    TextureLanes8 lanes = texture_lanes8(run);
    int x = run.x;
    for (; run.end - x >= 8; x += 8) {
        const I32x8 old_depth = load8(run.stored + x);
        const I32x8 pass = less8(lanes.depth, old_depth);
        if (maskbits8(pass) != 0) {
            store8(run.stored + x, select8(pass, lanes.depth, old_depth));
            const I32x8 texels = gather8(map, map_index8(lanes.s, lanes.t));
            store8(run.frame + x, select8(pass, texels, load8(run.frame + x)));
        }
        lanes.next();
    }
    if (run.end - x >= 4) {
        const I32x4 depth = low_half(lanes.depth);
        const I32x4 old_depth = load4(run.stored + x);
        const I32x4 pass = less4(depth, old_depth);
        if (maskbits4(pass) != 0) {
            store4(run.stored + x, select4(pass, depth, old_depth));
            const I32x4 texels = gather4(map, map_index4(low_half(lanes.s), low_half(lanes.t)));
            store4(run.frame + x, select4(pass, texels, load4(run.frame + x)));
        }
        x += 4;
    }
    advance_run(run, x);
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
    const bool wide = cpu_has_wide_lanes();
    walk_texture_triangle(
        a, b, c, band, target,
        [&](int y, const TextureSpanEnd& first, const TextureSpanEnd& second) __attribute__((
            always_inline)) { draw_texture_row(y, first, second, map, band, target, wide); });
}
