#include "raster/double_texture_fill.h"

#include "core/simd.h"
#include "raster/map_index.h"
#include "raster/triangle_walk.h"

void fill_double_texture_span(int y, CoordSpanEnd first, CoordSpanEnd other, RasterBand band,
                              const uint32_t* env, const uint32_t* texture, RasterTarget target) {
    fill_coord_span(y, first, other, band, target, [&](const int32_t c[4]) {
        const uint32_t e = env[map_index(c[2], c[3])];
        const uint32_t t = texture[map_index(c[0], c[1])];
        return multiply_bytes(e, t) | 0xFF000000u;
    });
}

void fill_double_texture_triangle(MappedCorner a, MappedCorner b, MappedCorner c, RasterBand band,
                                  const uint32_t* env, const uint32_t* texture,
                                  RasterTarget target) {
    CoordVertex va = coord_vertex(a);
    CoordVertex vb = coord_vertex(b);
    CoordVertex vc = coord_vertex(c);
    sort_by_row(va, vb, vc);
    if (!rows_overlap_band(va.y, vc.y, band)) return;
    walk_triangle_rows(va.y, vb.y, vc.y, band.top, band.bottom, coord_edge_255(va, vc),
                       coord_edge_255(va, vb), coord_edge_255(vb, vc),
                       [&](int y, const CoordEdge& l, const CoordEdge& s) {
                           fill_double_texture_span(y, coord_span_end(l), coord_span_end(s), band,
                                                    env, texture, target);
                       });
}
