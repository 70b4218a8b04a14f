#include "raster/double_texture_fill.h"

#include "core/contract.h"
#include "core/simd.h"
#include "raster/map_index.h"
#include "raster/triangle_walk.h"

namespace {

// The blend of the env texel and the texture texel, opaque.
uint32_t double_texel(const uint32_t* env, const uint32_t* texture, const int32_t c[4]) {
    const uint32_t e = env[map_index(c[2], c[3])];
    const uint32_t t = texture[map_index(c[0], c[1])];
    return multiply_bytes(e, t) | 0xFF000000u;
}

#if !defined(LUMENORA_SCALAR)
// Eight pixels a group over a run of eight or more, which they draw with fewer
// instructions than groups of four, their call included (1k sphere, one
// worker: 37.2 -> 35.7M instructions a frame against groups of eight from 16
// pixels on).
LUMENORA_WIDE void draw_double_texture_wide(const CoordRun& run, const uint32_t* env,
                                            const uint32_t* texture) {
    const I32x8 opaque = splat8(int32_t(0xFF000000u));
    draw_coord_groups8<5>(
        run, [&](const I32x8* lanes) LUMENORA_WIDE __attribute__((always_inline)) {
            const I32x8 e = map_gather8(env, map_index8(lanes[2], lanes[3]));
            const I32x8 t = map_gather8(texture, map_index8(lanes[0], lanes[1]));
            return multiply_bytes8(e, t) | opaque;
        });
}
#endif

} // namespace

void fill_double_texture_span(int y, CoordSpanEnd first, CoordSpanEnd other, RasterBand band,
                              const uint32_t* env, const uint32_t* texture, RasterTarget target,
                              [[maybe_unused]] bool wide) {
    LUMENORA_ASSERT(!wide || cpu_has_wide_lanes(), "eight lanes only where the processor has them");
    CoordRun run;
    if (!start_coord_run(y, first, other, band, target, run)) return;
    if (run.columns.end - run.columns.x < kShortestGroupedRow) {
        draw_coord_pixels(run, [&](const int32_t c[4]) { return double_texel(env, texture, c); });
        return;
    }
#if !defined(LUMENORA_SCALAR)
    if (wide) return draw_double_texture_wide(run, env, texture);
#endif
    const I32x4 opaque = splat4(int32_t(0xFF000000u));
    draw_coord_groups<5>(run, [&](const I32x4* lanes) {
        const I32x4 e = gather4(env, map_index4(lanes[2], lanes[3]));
        const I32x4 t = gather4(texture, map_index4(lanes[0], lanes[1]));
        return multiply_bytes4(e, t) | opaque;
    });
}

void fill_double_texture_span_scalar(int y, CoordSpanEnd first, CoordSpanEnd other, RasterBand band,
                                     const uint32_t* env, const uint32_t* texture,
                                     RasterTarget target) {
    CoordRun run;
    if (!start_coord_run(y, first, other, band, target, run)) return;
    draw_coord_pixels(run, [&](const int32_t c[4]) { return double_texel(env, texture, c); });
}

[[gnu::flatten]] void fill_double_texture_triangle(const MappedCorner& a, const MappedCorner& b,
                                                   const MappedCorner& c, RasterBand band,
                                                   const uint32_t* env, const uint32_t* texture,
                                                   RasterTarget target) {
    const SortedCorners<MappedCorner> sorted = sorted_by_row(a, b, c);
    if (!has_drawable_rows_in(sorted, band)) return;
    const CoordVertex va = coord_vertex(*sorted.a);
    const CoordVertex vb = coord_vertex(*sorted.b);
    const CoordVertex vc = coord_vertex(*sorted.c);
    const RowRange rows = rows_in_target(band, target);
    if (!has_pixels_24_8(va.y, vb.y, vc.y, va.x, vb.x, vc.x, rows.top, rows.bottom, target.width))
        return;
    walk_coord_rows<coord_edge_255>(
        va, vb, vc, rows, [&](int y, CoordSpanEnd first, CoordSpanEnd other, bool wide) {
            fill_double_texture_span(y, first, other, band, env, texture, target, wide);
        });
}
