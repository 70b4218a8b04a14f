#pragma once
// The Gouraud filler: colour and depth interpolated along the edges and the
// rows, depth-tested against target.depth. It draws mode 2 and the object of
// mode 0.
//
// Fixed point: x, depth and the three channels along an edge are i32 in 24.8;
// a pixel x is the 24.8 value shifted right by 8 (floor). Depths in
// target.depth are 24.8 as well: smaller is nearer, a pixel passes only with a
// depth strictly below the stored one.

#include <cstdint>

#include "core/raster_types.h"
#include "core/simd.h"

// One end of a row as the triangle walk hands it to the span routine: the pixel
// x, the three channels as whole numbers (a walk may hand -1 or 256) and the
// depth in 24.8.
struct GouraudEdgePoint {
    int16_t x;
    int16_t red, green, blue;
    int32_t depth;
};

// One corner of a Gouraud triangle: its screen point, its colour and i16 depth.
struct GouraudCorner {
    PackedPoint point;
    GouraudVertex colour_depth;
};

// Draws the rows of triangle (a, b, c) that lie in the band's rows, each from
// its left end to one left of its right end, rows from the top corner's row to
// one above the bottom corner's row. Writes only the band's rows that lie in
// the target, columns 0 .. width - 1. A triangle is drawn in every band its
// rows overlap, so the picture does not depend on the banding. The corners
// are taken by reference: copied whole into argument registers, records the
// caller has just written field by field wait for those stores to retire.
void fill_gouraud_triangle(const GouraudCorner& a, const GouraudCorner& b, const GouraudCorner& c,
                           RasterBand band, const RasterTarget& target);

// Draws row y between two edge points given in either order: pixels x1 .. x2 - 1
// of the ordered points, clipped to columns 0 .. width - 1; nothing unless
// row y lies in the band and in the target. Four pixels at a time, eight where
// `wide`, which only a processor with cpu_has_wide_lanes() may ask for; both
// give the one-pixel form's bits. The triangle filler takes eight wherever the
// processor has them.
void fill_gouraud_span(int y, GouraudEdgePoint left, GouraudEdgePoint right, RasterBand band,
                       const RasterTarget& target, bool wide = cpu_has_wide_lanes());

// The same one pixel at a time: the reference the vector form is held to.
void fill_gouraud_span_scalar(int y, GouraudEdgePoint left, GouraudEdgePoint right, RasterBand band,
                              const RasterTarget& target);
