#pragma once
// Bump mapping without per-pixel lighting: each pixel reads the env_map at
// the environment position moved by the slopes of maps.bump (the bump_map)
// under the pixel, which the fillers read as the slope words of maps.slopes
// (raster/bump_slopes.h) from the env_map by columns (maps.env_columns,
// raster/env_columns.h), and the one-pixel references from the heights and
// maps.env. fill_bump_triangle writes that texel;
// fill_bump_texture_triangle multiplies it byte by byte with the maps.texture
// (texture_image) texel under the pixel.

#include <cstdint>

#include "core/raster_types.h"
#include "raster/coordinate_walk.h"

// The maps a bump filler reads, each 512 x 512 entries.
struct BumpMaps {
    const uint8_t* bump;         // bump_map heights, read by the *_scalar references only
    const uint32_t* slopes;      // bump_slopes: slope_word of every bump_map entry
    const uint32_t* env;         // env_map, read by the *_scalar references only
    const uint32_t* texture;     // texture_image, read by fill_bump_texture_triangle only
    const uint32_t* env_columns; // build_env_columns of env
};

// Fills the part of triangle a, b, c inside the rows of `band` that lie in the
// target. The corners' tex address maps.bump, their env (sphere coordinates)
// the env_map; maps.slopes must hold the slope words of maps.bump and
// maps.env_columns the columns of maps.env. Coordinate edge steps carry the
// factor 255, not 256. Writes target.frame and target.depth (24.8); a pixel whose moved position
// leaves the map is black, with its depth stored.
void fill_bump_triangle(const MappedCorner& a, const MappedCorner& b, const MappedCorner& c,
                        RasterBand band, BumpMaps maps, RasterTarget target);

// One row of fill_bump_triangle, ends in either order; `second` is unused.
// Four pixels at a time on long rows, eight where `wide`, which only a
// processor with cpu_has_wide_lanes() may ask for; both give the one-pixel
// form's bits. The triangle filler takes eight wherever the processor has them.
void fill_bump_span(int y, CoordSpanEnd first, CoordSpanEnd other, RasterBand band, BumpMaps maps,
                    RasterTarget target, bool wide = cpu_has_wide_lanes());

// The same row one pixel at a time: the reference for fill_bump_span.
void fill_bump_span_scalar(int y, CoordSpanEnd first, CoordSpanEnd other, RasterBand band,
                           BumpMaps maps, RasterTarget target);

// One corner of a bump-and-texture triangle: a MappedCorner (tex addressing
// maps.bump) and the coordinates `texture` into maps.texture.
struct BumpTextureCorner {
    MappedCorner mapped;
    TexCoord texture;
};

// As fill_bump_triangle, with the corners' texture coordinates addressing
// maps.texture; each pixel is the moved maps.env texel times the texture texel,
// byte by byte. Every edge step, x and depth included, is d / (dy / 255) in
// single precision.
void fill_bump_texture_triangle(const BumpTextureCorner& a, const BumpTextureCorner& b,
                                const BumpTextureCorner& c, RasterBand band, BumpMaps maps,
                                RasterTarget target);

// One row of fill_bump_texture_triangle, ends in either order. Four pixels at
// a time on long rows, eight where `wide`, as for fill_bump_span.
void fill_bump_texture_span(int y, CoordSpanEnd first, CoordSpanEnd other, RasterBand band,
                            BumpMaps maps, RasterTarget target, bool wide = cpu_has_wide_lanes());

// The same row one pixel at a time: the reference for fill_bump_texture_span.
void fill_bump_texture_span_scalar(int y, CoordSpanEnd first, CoordSpanEnd other, RasterBand band,
                                   BumpMaps maps, RasterTarget target);
