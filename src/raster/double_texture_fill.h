#pragma once
// Double texture: each pixel is the EnvMap texel times the TextureImage texel,
// byte by byte, with the top byte set to 0xFF.

#include <cstdint>

#include "core/raster_types.h"
#include "raster/coordinate_walk.h"

// Fills the part of triangle a, b, c inside the rows of `band`. ta, tb, tc
// address `texture`, ea, eb, ec (sphere coordinates) address `env` as the
// environment mode does (row t, column s); za, zb, zc are i16 depths. The
// coordinate edge steps carry the factor 255, as the bump filler's do.
// Coordinates are not checked: each index is taken modulo 262144. Writes
// target.frame and target.depth (24.8) where the new depth is less.
void fill_double_texture_triangle(PackedPoint a, PackedPoint b, PackedPoint c, TexCoord ta,
                                  TexCoord tb, TexCoord tc, TexCoord ea, TexCoord eb, TexCoord ec,
                                  int16_t za, int16_t zb, int16_t zc, RasterBand band,
                                  const uint32_t* env, const uint32_t* texture,
                                  RasterTarget target);

// One row, ends in either order: coord holds texture s, t and environment s, t.
void fill_double_texture_span(int y, CoordSpanEnd first, CoordSpanEnd other, RasterBand band,
                              const uint32_t* env, const uint32_t* texture, RasterTarget target);
