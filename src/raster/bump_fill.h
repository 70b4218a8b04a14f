#pragma once
// Bump mapping without per-pixel lighting: each pixel reads the EnvMap at the
// environment position moved by the slopes of the BumpMap under the pixel.
// fill_bump_triangle writes that texel; fill_bump_texture_triangle multiplies
// it byte by byte with the TextureImage texel under the pixel.

#include <cstdint>

#include "core/raster_types.h"
#include "raster/coordinate_walk.h"

// The maps a bump filler reads, each 512 x 512 entries.
struct BumpMaps {
    const uint8_t* bump;     // BumpMap heights
    const uint32_t* env;     // EnvMap
    const uint32_t* texture; // TextureImage (bump-and-texture member only)
};

// Fills the part of triangle a, b, c inside the rows of `band`. ta, tb, tc are
// the texture coordinates (BumpMap), ea, eb, ec the sphere coordinates
// (EnvMap), za, zb, zc the i16 depths. Coordinate edge steps carry the factor
// 255, not 256. Writes target.frame and target.depth (24.8); a pixel whose
// moved position leaves the map is black, with its depth stored.
void fill_bump_triangle(PackedPoint a, PackedPoint b, PackedPoint c, TexCoord ta, TexCoord tb,
                        TexCoord tc, TexCoord ea, TexCoord eb, TexCoord ec, int16_t za, int16_t zb,
                        int16_t zc, RasterBand band, BumpMaps maps, RasterTarget target);

// One row of fill_bump_triangle, ends in either order; `second` is unused.
void fill_bump_span(int y, CoordSpanEnd first, CoordSpanEnd other, RasterBand band, BumpMaps maps,
                    RasterTarget target);

// As fill_bump_triangle, with ua, ub, uc addressing maps.texture; each pixel is
// the moved EnvMap texel times the texture texel, byte by byte. Every edge
// step, x and depth included, is d / (dy / 255) in single precision.
void fill_bump_texture_triangle(PackedPoint a, PackedPoint b, PackedPoint c, TexCoord ta,
                                TexCoord tb, TexCoord tc, TexCoord ea, TexCoord eb, TexCoord ec,
                                int16_t za, int16_t zb, int16_t zc, TexCoord ua, TexCoord ub,
                                TexCoord uc, RasterBand band, BumpMaps maps, RasterTarget target);

// One row of fill_bump_texture_triangle, ends in either order.
void fill_bump_texture_span(int y, CoordSpanEnd first, CoordSpanEnd other, RasterBand band,
                            BumpMaps maps, RasterTarget target);
