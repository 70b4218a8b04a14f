#include "raster/bump_fill.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "core/contract.h"
#include "core/simd.h"
#include "raster/bump_slopes.h"
#include "raster/map_index.h"
#include "raster/triangle_walk.h"

namespace {

// Rows shorter than these are drawn one pixel at a time. Groups of eight pay
// from the eight pixels of their shortest run on (1k sphere, instructions a
// frame 10% below a start at 24 pixels; one group with its lanes past a row
// of 5 to 7 pixels masked costs more than those pixels); groups of four from
// about 24 pixels (counts of rows of 8 to 48 pixels against the one-pixel
// form).
constexpr int kShortestBumpWideRow = 8;
constexpr int kShortestBumpGroupedRow = 24;

// dy / 255 in single precision for the dy of most edges: looked up, the edge
// steps' division does not wait for another one (a fine mesh's faces, whose
// edges are most of their work, 3% faster).
constexpr int kTabledEdgeRows = 1024;
constexpr auto kEdgeDivisors = [] {
    std::array<float, kTabledEdgeRows> divisors{};
    for (int dy = 0; dy < kTabledEdgeRows; ++dy) divisors[size_t(dy)] = float(dy) / 255.0f;
    return divisors;
}();

// Every interpolant steps by d / (dy / 255), taken to the nearest integer, so
// x and depth too reach only 255/256 of the way along the edge.
CoordEdge bump_texture_edge(const CoordVertex& p, const CoordVertex& q) {
    const int dy = q.y - p.y;
    CoordEdge e{set4(p.x * 256, p.depth * 256, p.second[0] * 256, p.second[1] * 256), splat4(0),
                set4(p.coord[0] * 256, p.coord[1] * 256, p.coord[2] * 256, p.coord[3] * 256),
                splat4(0)};
    if (dy != 0) {
        const F32x4 divisor =
            splat4(dy < kTabledEdgeRows ? kEdgeDivisors[size_t(dy)] : float(dy) / 255.0f);
        e.coord_step = round4(to_float4(coord_difference(p, q)) / divisor);
        e.rest_step = round4(to_float4(set4(q.x - p.x, q.depth - p.depth, q.second[0] - p.second[0],
                                            q.second[1] - p.second[1])) /
                             divisor);
    }
    return e;
}

// The env_map texel at environment position c[2], c[3] (24.8) moved by the
// slopes gx, gy, or 0 where the moved position leaves the map, read from the
// env_map or, kByColumns, from its columns. The environment axes are swapped
// against the plain environment mode: its t gives the column and its s the
// row.
template <bool kByColumns>
[[gnu::always_inline]] inline uint32_t moved_env_texel(const uint32_t* map, const int32_t c[4],
                                                       int gx, int gy) {
    const int32_t column = (c[3] >> 8) + gx;
    const int32_t row = (c[2] >> 8) + gy;
    if (uint32_t(column) > uint32_t(kMapLast) || uint32_t(row) > uint32_t(kMapLast)) return 0;
    return kByColumns ? map[column * 512 + row] : map[row * 512 + column];
}

// The env_map texel moved by the bump_map slopes under texture position
// c[0], c[1], from the four heights around it: the reference the slope words
// are held to. The bump_map is one ring of 262144 bytes: the left neighbour
// of column 0 is the last byte of the row above, the row above row 0 is row
// 511.
[[gnu::always_inline]] inline uint32_t bumped_env_texel(BumpMaps maps, const int32_t c[4]) {
    const uint32_t i = uint32_t(c[1] >> 8) * 512u + uint32_t(c[0] >> 8);
    const uint8_t* h = maps.bump;
    const int gx = int(h[(i - 1u) & kMapIndexMask]) - int(h[(i + 1u) & kMapIndexMask]);
    const int gy = int(h[(i - 512u) & kMapIndexMask]) - int(h[(i + 512u) & kMapIndexMask]);
    return moved_env_texel<false>(maps.env, c, gx, gy);
}

// bumped_env_texel from the slope word of the entry under c[0], c[1] and the
// env_map's columns.
[[gnu::always_inline]] inline uint32_t sloped_env_texel(BumpMaps maps, const int32_t c[4]) {
    const uint32_t word = maps.slopes[map_index(c[0], c[1])];
    return moved_env_texel<true>(maps.env_columns, c, slope_x(word), slope_y(word));
}

// sloped_env_texel in the lanes, from the lanes of texture s, t and
// environment s, t.
[[gnu::always_inline]] inline I32x4 bumped_env_texels(BumpMaps maps, const I32x4* c) {
    const I32x4 g = gather4(maps.slopes, map_index4(c[0], c[1]));
    const I32x4 column = shift_right4(c[3], 8) + shift_right4(shift_left4(g, 16), 16);
    const I32x4 row = shift_right4(c[2], 8) + shift_right4(g, 16);
    // inside the map where neither has a bit above the nine of 0 .. 511
    const I32x4 inside = equal4((column | row) & splat4(~kMapLast), splat4(0));
    const I32x4 texel = inside & (shift_left4(column, 9) + row);
    return inside & gather4(maps.env_columns, texel);
}

#if !defined(LUMENORA_SCALAR)
// The moved env_map texels of bumped_env_texels with eight lanes, from the
// slope words g: the rows of a group's eight pixels lie within seven of the
// lowest's, in one column, in nearly every group of a smooth map, which
// map_gather8 then reads in one load.
[[gnu::always_inline]] LUMENORA_WIDE inline I32x8 moved_env_texels8(BumpMaps maps, const I32x8* c,
                                                                    I32x8 g) {
    const I32x8 column = shift_right8(c[3], 8) + shift_right8(shift_left8(g, 16), 16);
    const I32x8 row = shift_right8(c[2], 8) + shift_right8(g, 16);
    const I32x8 inside = equal8((column | row) & splat8(~kMapLast), splat8(0));
    const I32x8 texel = inside & (shift_left8(column, 9) + row);
    return inside & map_gather8(maps.env_columns, texel);
}

// bumped_env_texels with eight lanes.
[[gnu::always_inline]] LUMENORA_WIDE inline I32x8 bumped_env_texels8(BumpMaps maps,
                                                                     const I32x8* c) {
    return moved_env_texels8(maps, c, map_gather8(maps.slopes, map_index8(c[0], c[1])));
}

// The bump spans' groups of eight, over runs of eight or more.
LUMENORA_WIDE void draw_bump_wide(const CoordRun& run, const BumpMaps& maps) {
    draw_coord_groups8<5>(
        run, [&](const I32x8* lanes) LUMENORA_WIDE
        __attribute__((always_inline)) { return bumped_env_texels8(maps, lanes); });
}
LUMENORA_WIDE void draw_bump_texture_wide(const CoordRun& run, const BumpMaps& maps) {
    // where the second s, t start and step as the first ones (as the program
    // hands them), the slope words and the texels share their entries and
    // one near test
    if (run.value[5] == run.value[0] && run.value[6] == run.value[1] &&
        run.step[5] == run.step[0] && run.step[6] == run.step[1]) {
        draw_coord_groups8<7>(
            run, [&](const I32x8* lanes) LUMENORA_WIDE __attribute__((always_inline)) {
                I32x8 slopes, texels;
                map_gather_pair8(maps.slopes, maps.texture, map_index8(lanes[0], lanes[1]), slopes,
                                 texels);
                return multiply_bytes8(moved_env_texels8(maps, lanes, slopes), texels);
            });
        return;
    }
    draw_coord_groups8<7>(
        run, [&](const I32x8* lanes) LUMENORA_WIDE __attribute__((always_inline)) {
            const I32x8 env = bumped_env_texels8(maps, lanes);
            return multiply_bytes8(env, map_gather8(maps.texture, map_index8(lanes[5], lanes[6])));
        });
}
#endif

// The moved env_map texel `env` times the texture texel at the second s, t;
// black where the moved position left the map, with no texture read.
[[gnu::always_inline]] inline uint32_t bumped_texture_texel(BumpMaps maps, uint32_t env, int32_t s,
                                                            int32_t t) {
    return env == 0 ? 0 : multiply_bytes(env, maps.texture[map_index(s, t)]);
}

// start_coord_run, then the second s, t and the depth stepped by rounded float
// steps as the coordinates are.
[[gnu::always_inline]] inline bool start_bump_texture_run(int y, CoordSpanEnd first,
                                                          CoordSpanEnd other, RasterBand band,
                                                          const RasterTarget& target,
                                                          CoordRun& run) {
    if (!start_coord_run(y, first, other, band, target, run)) return false;
    I32x4 rest = set4(first.second[0], first.second[1], first.depth, 0);
    const I32x4 rest_step =
        span_steps(rest, set4(other.second[0], other.second[1], other.depth, 0), run.columns.dx);
    if (run.columns.skipped > 0) rest = advance_lanes(rest, rest_step, run.columns.skipped);
    run.value[5] = lane(rest, 0);
    run.value[6] = lane(rest, 1);
    run.value[4] = lane(rest, 2);
    run.step[5] = lane(rest_step, 0);
    run.step[6] = lane(rest_step, 1);
    run.step[4] = lane(rest_step, 2);
    return true;
}

// Pixel by pixel, the second s, t stepped beside the coordinates;
// env_texel(c) gives the moved env_map texel from the four coordinates c.
template <typename EnvTexel>
[[gnu::always_inline]] inline void draw_bump_texture_pixels(const CoordRun& run, BumpMaps maps,
                                                            EnvTexel env_texel) {
    I32x4 coord = load4(run.value);
    const I32x4 coord_step = load4(run.step);
    const int32_t s_step = run.step[5], t_step = run.step[6], depth_step = run.step[4];
    int32_t s = run.value[5], t = run.value[6], depth = run.value[4];
    uint32_t* frame = run.columns.frame;
    int32_t* stored = run.columns.depth;
    for (int x = run.columns.x; x < run.columns.end; ++x) {
        if (depth < stored[x]) {
            alignas(16) int32_t c[4];
            store4(c, coord);
            frame[x] = bumped_texture_texel(maps, env_texel(c), s, t);
            stored[x] = depth;
        }
        coord = coord + coord_step;
        s = add_wrapping(s, s_step);
        t = add_wrapping(t, t_step);
        depth = add_wrapping(depth, depth_step);
    }
}

} // namespace

void fill_bump_span(int y, CoordSpanEnd first, CoordSpanEnd other, RasterBand band, BumpMaps maps,
                    RasterTarget target, [[maybe_unused]] bool wide) {
    LUMENORA_ASSERT(!wide || cpu_has_wide_lanes(), "eight lanes only where the processor has them");
    CoordRun run;
    if (!start_coord_run(y, first, other, band, target, run)) return;
    const int length = run.columns.end - run.columns.x;
    if (length < (wide ? kShortestBumpWideRow : kShortestBumpGroupedRow)) {
        draw_coord_pixels(run, [&](const int32_t c[4]) { return sloped_env_texel(maps, c); });
#if !defined(LUMENORA_SCALAR)
    } else if (wide) {
        draw_bump_wide(run, maps);
#endif
    } else {
        draw_coord_groups<5>(run,
                             [&](const I32x4* lanes) { return bumped_env_texels(maps, lanes); });
    }
}

void fill_bump_span_scalar(int y, CoordSpanEnd first, CoordSpanEnd other, RasterBand band,
                           BumpMaps maps, RasterTarget target) {
    CoordRun run;
    if (!start_coord_run(y, first, other, band, target, run)) return;
    draw_coord_pixels(run, [&](const int32_t c[4]) { return bumped_env_texel(maps, c); });
}

void fill_bump_texture_span(int y, CoordSpanEnd first, CoordSpanEnd other, RasterBand band,
                            BumpMaps maps, RasterTarget target, [[maybe_unused]] bool wide) {
    LUMENORA_ASSERT(!wide || cpu_has_wide_lanes(), "eight lanes only where the processor has them");
    CoordRun run;
    if (!start_bump_texture_run(y, first, other, band, target, run)) return;
    const int length = run.columns.end - run.columns.x;
    if (length < (wide ? kShortestBumpWideRow : kShortestBumpGroupedRow)) {
        draw_bump_texture_pixels(run, maps,
                                 [&](const int32_t c[4]) { return sloped_env_texel(maps, c); });
        return;
    }
#if !defined(LUMENORA_SCALAR)
    if (wide) return draw_bump_texture_wide(run, maps);
#endif
    // a texel of 0 where the position left the map blends to black, as the
    // single pixel's skipped read gives
    draw_coord_groups<7>(run, [&](const I32x4* lanes) {
        const I32x4 env = bumped_env_texels(maps, lanes);
        return multiply_bytes4(env, gather4(maps.texture, map_index4(lanes[5], lanes[6])));
    });
}

void fill_bump_texture_span_scalar(int y, CoordSpanEnd first, CoordSpanEnd other, RasterBand band,
                                   BumpMaps maps, RasterTarget target) {
    CoordRun run;
    if (start_bump_texture_run(y, first, other, band, target, run))
        draw_bump_texture_pixels(run, maps,
                                 [&](const int32_t c[4]) { return bumped_env_texel(maps, c); });
}

[[gnu::flatten]] void fill_bump_triangle(const MappedCorner& a, const MappedCorner& b,
                                         const MappedCorner& c, RasterBand band, BumpMaps maps,
                                         RasterTarget target) {
    const SortedCorners<MappedCorner> sorted = sorted_by_row(a, b, c);
    if (!has_drawable_rows_in(sorted, band)) return;
    const CoordVertex va = coord_vertex(*sorted.a);
    const CoordVertex vb = coord_vertex(*sorted.b);
    const CoordVertex vc = coord_vertex(*sorted.c);
    const RowRange rows = rows_in_target(band, target);
    if (!has_pixels_24_8(va.y, vb.y, vc.y, va.x, vb.x, vc.x, rows.top, rows.bottom, target.width))
        return;
    walk_coord_rows<coord_edge_255>(va, vb, vc, rows,
                                    [&](int y, CoordSpanEnd first, CoordSpanEnd other, bool wide) {
                                        fill_bump_span(y, first, other, band, maps, target, wide);
                                    });
}

[[gnu::flatten]] void fill_bump_texture_triangle(const BumpTextureCorner& a,
                                                 const BumpTextureCorner& b,
                                                 const BumpTextureCorner& c, RasterBand band,
                                                 BumpMaps maps, RasterTarget target) {
    const SortedCorners<BumpTextureCorner> sorted = sorted_by_row(
        a, b, c, [](const BumpTextureCorner& k) { return int(point_y(k.mapped.point)); });
    if (!has_drawable_rows_in(sorted, band)) return;
    const CoordVertex va = coord_vertex(sorted.a->mapped, sorted.a->texture);
    const CoordVertex vb = coord_vertex(sorted.b->mapped, sorted.b->texture);
    const CoordVertex vc = coord_vertex(sorted.c->mapped, sorted.c->texture);
    const RowRange rows = rows_in_target(band, target);
    walk_coord_rows<bump_texture_edge>(
        va, vb, vc, rows, [&](int y, CoordSpanEnd first, CoordSpanEnd other, bool wide) {
            fill_bump_texture_span(y, first, other, band, maps, target, wide);
        });
}
