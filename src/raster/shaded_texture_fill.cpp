#include "raster/shaded_texture_fill.h"

#include <algorithm>
#include <cstddef>

#include "core/simd.h"
#include "raster/map_index.h"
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

// Lanes x, blue, green, red, s, t in 24.8 and depth in 25.7, each stepped by
// (d x 256) / dy or (d x 128) / dy truncated toward zero.
FixedEdge<7> shaded_edge(const ShadedTextureVertex& p, const ShadedTextureVertex& q) {
    const int dy = q.y - p.y;
    return {
        {p.x * 256, p.blue * 256, p.green * 256, p.red * 256, p.s * 256, p.t * 256, p.depth * 128},
        {step_24_8(q.x - p.x, dy), step_24_8(q.blue - p.blue, dy), step_24_8(q.green - p.green, dy),
         step_24_8(q.red - p.red, dy), step_24_8(q.s - p.s, dy), step_24_8(q.t - p.t, dy),
         dy == 0 ? 0 : ((q.depth - p.depth) * 128) / dy}};
}

ShadedTextureSpanEnd span_end(const FixedEdge<7>& e) {
    return {e.value[0] >> 8, e.value[1], e.value[2], e.value[3],
            e.value[4],      e.value[5], e.value[6]};
}

} // namespace

void fill_gouraud_texture_span(int y, ShadedTextureSpanEnd first, ShadedTextureSpanEnd second,
                               RasterBand band, const uint32_t* texture, RasterTarget target) {
    if (y < band.top || y >= band.bottom) return;
    if (first.x == second.x) return;
    if (first.x > second.x) std::swap(first, second);
    if (first.x >= target.width || second.x <= 0) return;
    const int dx = second.x - first.x;
    // blue, green, red in lanes 0 to 2, so that the packed pixel is 0x00RRGGBB
    I32x4 colour = set4(first.blue, first.green, first.red, 0);
    const I32x4 colour_step =
        set4((second.blue - first.blue) / dx, (second.green - first.green) / dx,
             (second.red - first.red) / dx, 0);
    const int32_t s_step = (second.s - first.s) / dx;
    const int32_t t_step = (second.t - first.t) / dx;
    const int32_t depth_step = (second.depth - first.depth) / dx;
    int32_t s = first.s, t = first.t, depth = first.depth;
    int x = first.x;
    if (x <= 0) {
        colour = advance_lanes(colour, colour_step, -x);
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
            frame[x] = scale_bytes(texture[map_index(s, t)], colour);
        }
        colour = colour + colour_step;
        s += s_step;
        t += t_step;
        depth += depth_step;
    }
}

void fill_gouraud_texture_triangle(ShadedTextureCorner a, ShadedTextureCorner b,
                                   ShadedTextureCorner c, RasterBand band, const uint32_t* texture,
                                   RasterTarget target) {
    ShadedTextureVertex pa = shaded_vertex(a);
    ShadedTextureVertex pb = shaded_vertex(b);
    ShadedTextureVertex pc = shaded_vertex(c);
    sort_by_row(pa, pb, pc);
    if (!rows_overlap_band(pa.y, pc.y, band)) return;
    walk_triangle_rows(
        pa.y, pb.y, pc.y, band.top, band.bottom, shaded_edge(pa, pc), shaded_edge(pa, pb),
        shaded_edge(pb, pc), [&](int y, const FixedEdge<7>& l, const FixedEdge<7>& s) {
            fill_gouraud_texture_span(y, span_end(l), span_end(s), band, texture, target);
        });
}
