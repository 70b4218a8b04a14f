#include "raster/bump_fill.h"

#include <algorithm>
#include <cstddef>

#include "core/simd.h"
#include "raster/map_index.h"
#include "raster/triangle_walk.h"

namespace {

// Edge lanes: x, depth, four coordinates, two second coordinates (all 24.8).
using BumpTextureEdge = FixedEdge<8>;

// Every interpolant steps by d / (dy / 255), taken to the nearest integer, so
// x and depth too reach only 255/256 of the way along the edge.
BumpTextureEdge bump_texture_edge(const CoordVertex& p, const CoordVertex& q) {
    const int dy = q.y - p.y;
    BumpTextureEdge e{{p.x * 256, p.depth * 256, p.coord[0] * 256, p.coord[1] * 256,
                       p.coord[2] * 256, p.coord[3] * 256, p.second[0] * 256, p.second[1] * 256},
                      {}};
    if (dy != 0) {
        const F32x4 divisor = splat4(float(dy) / 255.0f);
        const I32x4 coords = round4(to_float4(coord_difference(p, q)) / divisor);
        const I32x4 rest =
            round4(to_float4(set4(q.x - p.x, q.depth - p.depth, q.second[0] - p.second[0],
                                  q.second[1] - p.second[1])) /
                   divisor);
        for (int i = 0; i < 4; ++i) e.step[2 + i] = lane(coords, i);
        e.step[0] = lane(rest, 0);
        e.step[1] = lane(rest, 1);
        e.step[6] = lane(rest, 2);
        e.step[7] = lane(rest, 3);
    }
    return e;
}

// The EnvMap texel at the environment position moved by the BumpMap slopes
// under texture position (s, t), or 0 where the moved position leaves the
// map. The BumpMap is one ring of 262144 bytes: the left neighbour of column
// 0 is the last byte of the row above, the row above row 0 is row 511. The
// environment axes are swapped against the plain environment mode: its t
// gives the column and its s the row.
uint32_t bumped_env_texel(BumpMaps maps, const int32_t c[4]) {
    const uint32_t i = uint32_t(c[1] >> 8) * 512u + uint32_t(c[0] >> 8);
    const uint8_t* h = maps.bump;
    const int gx = int(h[(i - 1u) & kMapIndexMask]) - int(h[(i + 1u) & kMapIndexMask]);
    const int gy = int(h[(i - 512u) & kMapIndexMask]) - int(h[(i + 512u) & kMapIndexMask]);
    const int32_t column = (c[3] >> 8) + gx;
    const int32_t row = (c[2] >> 8) + gy;
    if (uint32_t(column) > uint32_t(kMapLast) || uint32_t(row) > uint32_t(kMapLast)) return 0;
    return maps.env[row * 512 + column];
}

} // namespace

void fill_bump_span(int y, CoordSpanEnd first, CoordSpanEnd other, RasterBand band, BumpMaps maps,
                    RasterTarget target) {
    fill_coord_span(y, first, other, band, target,
                    [&](const int32_t c[4]) { return bumped_env_texel(maps, c); });
}

void fill_bump_texture_span(int y, CoordSpanEnd first, CoordSpanEnd other, RasterBand band,
                            BumpMaps maps, RasterTarget target) {
    if (!order_coord_span(y, first, other, band, target)) return;
    const int dx = other.x - first.x;
    I32x4 coord = load4(first.coord);
    const I32x4 coord_step = span_steps(coord, load4(other.coord), dx);
    // second s, t and the depth step by rounded float steps as well
    I32x4 rest = set4(first.second[0], first.second[1], first.depth, 0);
    const I32x4 rest_step =
        span_steps(rest, set4(other.second[0], other.second[1], other.depth, 0), dx);
    int x = first.x;
    if (x < 0) {
        coord = advance_lanes(coord, coord_step, -x);
        rest = advance_lanes(rest, rest_step, -x);
        x = 0;
    }
    const int32_t s_step = lane(rest_step, 0), t_step = lane(rest_step, 1);
    const int32_t depth_step = lane(rest_step, 2);
    int32_t s = lane(rest, 0), t = lane(rest, 1), depth = lane(rest, 2);
    const int end = std::min(other.x, target.width);
    uint32_t* frame = target.frame + std::ptrdiff_t(y) * target.width;
    int32_t* stored = target.depth + std::ptrdiff_t(y) * target.width;
    for (; x < end; ++x) {
        if (depth < stored[x]) {
            alignas(16) int32_t c[4];
            store4(c, coord);
            const uint32_t env = bumped_env_texel(maps, c);
            // black where the moved position left the map: no texture read
            frame[x] = env == 0 ? 0 : multiply_bytes(env, maps.texture[map_index(s, t)]);
            stored[x] = depth;
        }
        coord = coord + coord_step;
        s += s_step;
        t += t_step;
        depth += depth_step;
    }
}

void fill_bump_triangle(MappedCorner a, MappedCorner b, MappedCorner c, RasterBand band,
                        BumpMaps maps, RasterTarget target) {
    CoordVertex va = coord_vertex(a);
    CoordVertex vb = coord_vertex(b);
    CoordVertex vc = coord_vertex(c);
    sort_by_row(va, vb, vc);
    if (!rows_overlap_band(va.y, vc.y, band)) return;
    walk_triangle_rows(
        va.y, vb.y, vc.y, band.top, band.bottom, coord_edge_255(va, vc), coord_edge_255(va, vb),
        coord_edge_255(vb, vc), [&](int y, const CoordEdge& l, const CoordEdge& s) {
            fill_bump_span(y, coord_span_end(l), coord_span_end(s), band, maps, target);
        });
}

void fill_bump_texture_triangle(BumpTextureCorner a, BumpTextureCorner b, BumpTextureCorner c,
                                RasterBand band, BumpMaps maps, RasterTarget target) {
    CoordVertex va = coord_vertex(a.mapped, a.texture);
    CoordVertex vb = coord_vertex(b.mapped, b.texture);
    CoordVertex vc = coord_vertex(c.mapped, c.texture);
    sort_by_row(va, vb, vc);
    if (!rows_overlap_band(va.y, vc.y, band)) return;
    walk_triangle_rows(va.y, vb.y, vc.y, band.top, band.bottom, bump_texture_edge(va, vc),
                       bump_texture_edge(va, vb), bump_texture_edge(vb, vc),
                       [&](int y, const BumpTextureEdge& l, const BumpTextureEdge& s) {
                           fill_bump_texture_span(y, coord_span_end(l), coord_span_end(s), band,
                                                  maps, target);
                       });
}
