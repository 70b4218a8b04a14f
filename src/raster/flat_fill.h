#pragma once
// Flat shading: one colour per triangle, written where the depth test passes.
// fill_flat_triangle keeps integer depth (24.8) and draws inside a band;
// fill_flat_triangle_float keeps float depth (f32) and draws a band's rows.

#include <cstdint>

#include "core/raster_types.h"

// One end of a flat span: its pixel x and its depth in 24.8.
struct FlatSpanEnd {
    int x;
    int32_t depth;
};

// One end of a float-depth flat span.
struct FlatFloatSpanEnd {
    int x;
    float depth;
};

// One corner of a float-depth flat triangle: its screen point and view depth.
struct FloatDepthCorner {
    PackedPoint point;
    float depth;
};

// Fills the triangle a, b, c (points and i16 screen depths) with `colour` in
// the rows of `band` that it covers and that lie in the target. Edge x is
// 22.10 fixed point, depth 24.8. Writes target.frame and target.depth (24.8
// integers) where the new depth is less than the stored one.
void fill_flat_triangle(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c,
                        uint32_t colour, RasterBand band, RasterTarget target);

// Draws pixels x1 .. x2 - 1 of row y between two edge points given in either
// order, clipped to the band's rows and columns 0 .. width - 1; a row of the
// band must lie in the target. Spans of
// four pixels or more are drawn in four-pixel groups with masked stores.
void fill_flat_span(int y, FlatSpanEnd first, FlatSpanEnd second, uint32_t colour, RasterBand band,
                    RasterTarget target);

// The same span one pixel at a time: the reference for fill_flat_span.
void fill_flat_span_scalar(int y, FlatSpanEnd first, FlatSpanEnd second, uint32_t colour,
                           RasterBand band, RasterTarget target);

// Fills the triangle with `colour` in the band's rows of the view, all
// columns, with float depths (target.depth holds f32 bits). Triangles with all
// three x or all three y negative are rejected before set-up; edge x is 24.8
// fixed point. Rows above the band step the depths as if drawn, so any band
// split gives the same pixels.
void fill_flat_triangle_float(FloatDepthCorner a, FloatDepthCorner b, FloatDepthCorner c,
                              uint32_t colour, RasterBand band, RasterTarget target);

// One row of fill_flat_triangle_float: rows outside 0 .. height - 1 are
// skipped, columns clipped to 0 .. width - 1.
void fill_flat_span_float(int y, FlatFloatSpanEnd first, FlatFloatSpanEnd second, uint32_t colour,
                          RasterTarget target);
