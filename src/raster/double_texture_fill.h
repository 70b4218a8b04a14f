#pragma once
// Double texture: each pixel is the `env` texel (the env_map) times the
// `texture` texel (the texture_image), byte by byte, with the top byte set to
// 0xFF.

#include <cstdint>

#include "core/raster_types.h"
#include "raster/coordinate_walk.h"

// Fills the part of triangle a, b, c inside the rows of `band` that lie in the
// target. The corners' tex address `texture`, their env (sphere coordinates)
// address `env` as the environment mode does (row t, column s). The
// coordinate edge steps carry the factor 255, as the bump filler's do.
// Coordinates are not checked: each index is taken modulo 262144. Writes
// target.frame and target.depth (24.8) where the new depth is less.
void fill_double_texture_triangle(const MappedCorner& a, const MappedCorner& b,
                                  const MappedCorner& c, RasterBand band, const uint32_t* env,
                                  const uint32_t* texture, RasterTarget target);

// One row, ends in either order: coord holds texture s, t and environment s, t.
// Four pixels at a time where the row has eight or more, eight at a time
// there where `wide`, which only a processor with cpu_has_wide_lanes() may ask
// for. Both give the one-pixel form's bits; the triangle filler takes
// eight wherever the processor has them.
void fill_double_texture_span(int y, CoordSpanEnd first, CoordSpanEnd other, RasterBand band,
                              const uint32_t* env, const uint32_t* texture, RasterTarget target,
                              bool wide = cpu_has_wide_lanes());

// The same row one pixel at a time: the reference for fill_double_texture_span.
void fill_double_texture_span_scalar(int y, CoordSpanEnd first, CoordSpanEnd other, RasterBand band,
                                     const uint32_t* env, const uint32_t* texture,
                                     RasterTarget target);
