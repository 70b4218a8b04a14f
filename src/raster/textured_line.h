#pragma once
// Textured lines: one edge drawn with the texels of a 512 x 512 map along it,
// depth-tested against target.depth (24.8 integers).

#include <cstdint>

#include "core/raster_types.h"

// An end of a textured line: pixel position, screen depth (nearest integer)
// and the column s and row t into the map.
struct TexturedLineEnd {
    int16_t x, y, depth, s, t;
};

// Draws the edge from p towards q, q itself not drawn: n = the difference of
// the major coordinates pixels, depth, s and t stepping by
// ((value at q - value at p) x 256) / n in 24.8. Nothing is drawn if an end
// lies outside the view or the ends coincide. A pixel is written, with the
// texel at ((t >> 8) x 512 + (s >> 8)) modulo 262144 copied unchanged, where
// its depth is less than the stored one, which it then replaces, and only in
// the band's rows; rows outside it step the values as if drawn.
void draw_textured_line(TexturedLineEnd p, TexturedLineEnd q, const uint32_t* map, RasterBand band,
                        RasterTarget target);
