#pragma once
// Double texture: each pixel is the EnvMap texel times the TextureImage texel,
// byte by byte, with the top byte set to 0xFF.

#include <cstdint>

#include "core/raster_types.h"
#include "raster/coordinate_walk.h"

// Fills the part of triangle a, b, c inside the rows of `band`. The corners'
// tex address `texture`, their env (sphere coordinates) address `env` as the
// environment mode does (row t, column s). The
// coordinate edge steps carry the factor 255, as the bump filler's do.
// Coordinates are not checked: each index is taken modulo 262144. Writes
// target.frame and target.depth (24.8) where the new depth is less.
void fill_double_texture_triangle(MappedCorner a, MappedCorner b, MappedCorner c, RasterBand band,
                                  const uint32_t* env, const uint32_t* texture,
                                  RasterTarget target);

// One row, ends in either order: coord holds texture s, t and environment s, t.
void fill_double_texture_span(int y, CoordSpanEnd first, CoordSpanEnd other, RasterBand band,
                              const uint32_t* env, const uint32_t* texture, RasterTarget target);
