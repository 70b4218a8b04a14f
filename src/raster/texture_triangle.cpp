#include "raster/texture_triangle.h"

#include <algorithm>
#include <cstddef>

#include "raster/map_index.h"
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

} // namespace

void fill_texture_span(int y, TextureSpanEnd first, TextureSpanEnd second, const uint32_t* map,
                       RasterBand band, RasterTarget target) {
    if (y < band.top || y >= band.bottom) return;
    if (first.x == second.x) return;
    if (first.x > second.x) std::swap(first, second);
    if (first.x >= target.width || second.x <= 0) return;
    const int dx = second.x - first.x;
    const int32_t s_step = (second.s - first.s) / dx;
    const int32_t t_step = (second.t - first.t) / dx;
    const int32_t depth_step = (second.depth - first.depth) / dx;
    int32_t s = first.s, t = first.t, depth = first.depth;
    int x = first.x;
    if (x <= 0) {
        s += s_step * -x;
        t += t_step * -x;
        depth += depth_step * -x;
        x = 0;
    }
    const int end = std::min(second.x, target.width);
    uint32_t* frame = target.frame + std::ptrdiff_t(y) * target.width;
    int32_t* stored = target.depth + std::ptrdiff_t(y) * target.width;
    for (; x < end; ++x) {
        if (depth < stored[x]) {
            stored[x] = depth;
            frame[x] = map[map_index(s, t)];
        }
        s += s_step;
        t += t_step;
        depth += depth_step;
    }
}

void fill_texture_triangle(TextureCorner a, TextureCorner b, TextureCorner c, RasterBand band,
                           const uint32_t* map, RasterTarget target) {
    TextureVertex va = texture_vertex(a);
    TextureVertex vb = texture_vertex(b);
    TextureVertex vc = texture_vertex(c);
    sort_by_row(va, vb, vc);
    if (!rows_overlap_band(va.y, vc.y, band)) return;
    for (TextureVertex* v : {&va, &vb, &vc})
        if (!usable_coordinate(v->s) || !usable_coordinate(v->t)) return;
    walk_triangle_rows(va.y, vb.y, vc.y, band.top, band.bottom, texture_edge(va, vc),
                       texture_edge(va, vb), texture_edge(vb, vc),
                       [&](int y, const FixedEdge<4>& l, const FixedEdge<4>& s) {
                           fill_texture_span(y, span_end(l), span_end(s), map, band, target);
                       });
}
