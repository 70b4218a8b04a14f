#pragma once
// Texture and environment mapping: each pixel is the nearest texel of one
// 512 x 512 map, copied unchanged. Serves the environment mode (env_map with
// sphere coordinates), the texture mode (texture_image with tex_coords) and the
// background of the shadow mode.

#include <cstdint>

#include "core/raster_types.h"
#include "core/simd.h"

// One end of a texture span: pixel x; s, t and depth in 24.8.
struct TextureSpanEnd {
    int x;
    int32_t s, t, depth;
};

// One corner of a texture triangle: screen point, i16 depth and the map
// coordinates of the corner.
struct TextureCorner {
    PackedPoint point;
    int16_t depth;
    TexCoord tex;
};

// Fills the part of triangle a, b, c inside the rows of `band` (those that lie
// in the target) with texels of
// `map` (512 x 512 entries), interpolating the corners' coordinates and
// depths. A coordinate of exactly 512 (the planar projections give
// it to the object's extremes) is taken as 511; a triangle with any coordinate
// negative or above 512 is skipped. Writes target.frame and target.depth
// (24.8) where the new depth is less than the stored one.
void fill_texture_triangle(const TextureCorner& a, const TextureCorner& b, const TextureCorner& c,
                           RasterBand band, const uint32_t* map, RasterTarget target);

// Draws pixels x1 .. x2 - 1 of row y between two edge points in either order,
// clipped to the band's rows and columns 0 .. width - 1; a row of the band
// must lie in the target. The texel index is taken modulo 262144, so any s and
// t stay inside the map. Four pixels at a time, eight from rows of eight
// pixels on where `wide`, which only a processor with cpu_has_wide_lanes() may
// ask for; a row's last group ends at its last pixel, and rows of fewer than
// four pixels are drawn one by one. Both give the one-pixel form's bits; the
// triangle filler takes eight wherever the processor has them.
void fill_texture_span(int y, TextureSpanEnd first, TextureSpanEnd second, const uint32_t* map,
                       RasterBand band, RasterTarget target, bool wide = cpu_has_wide_lanes());

// The same span one pixel at a time: the reference for fill_texture_span.
void fill_texture_span_scalar(int y, TextureSpanEnd first, TextureSpanEnd second,
                              const uint32_t* map, RasterBand band, RasterTarget target);
