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

// Fills the part of triangle a, b, c inside the rows of `band`. The corners'
// tex address the BumpMap, their env (sphere coordinates) the EnvMap. Coordinate edge steps carry
// the factor 255, not 256. Writes target.frame and target.depth (24.8); a pixel whose moved
// position leaves the map is black, with its depth stored.
void fill_bump_triangle(MappedCorner a, MappedCorner b, MappedCorner c, RasterBand band,
                        BumpMaps maps, RasterTarget target);

// One row of fill_bump_triangle, ends in either order; `second` is unused.
void fill_bump_span(int y, CoordSpanEnd first, CoordSpanEnd other, RasterBand band, BumpMaps maps,
                    RasterTarget target);

// One corner of a bump-and-texture triangle: a MappedCorner (tex addressing
// the BumpMap) and the coordinates `texture` into maps.texture.
struct BumpTextureCorner {
    MappedCorner mapped;
    TexCoord texture;
};

// As fill_bump_triangle, with the corners' texture coordinates addressing
// maps.texture; each pixel is the moved EnvMap texel times the texture texel,
// byte by byte. Every edge step, x and depth included, is d / (dy / 255) in
// single precision.
void fill_bump_texture_triangle(BumpTextureCorner a, BumpTextureCorner b, BumpTextureCorner c,
                                RasterBand band, BumpMaps maps, RasterTarget target);

// One row of fill_bump_texture_triangle, ends in either order.
void fill_bump_texture_span(int y, CoordSpanEnd first, CoordSpanEnd other, RasterBand band,
                            BumpMaps maps, RasterTarget target);
