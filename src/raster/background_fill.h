#pragma once
// The shadow mode's background: nearest-texel triangles drawn into a view
// whose stored depths all lie behind them, each texel darkened where the
// object's shadow marked its pixel (mark_shadow_triangle_in_rows).

#include <cstdint>

#include "core/raster_types.h"
#include "core/simd.h"
#include "raster/texture_triangle.h"

// Fills the part of triangle a, b, c inside the rows of `band` as
// fill_texture_triangle does where every stored depth is greater than the
// triangle's, without reading target.depth: every pixel of the triangle takes
// its texel of `map` and its depth (24.8). Where `marks` (one byte per view
// pixel, laid out as target.frame; null for none) holds a byte other than 0,
// the texel is darkened by kShadowDarkening first.
void fill_background_triangle(TextureCorner a, TextureCorner b, TextureCorner c, RasterBand band,
                              const uint32_t* map, const uint8_t* marks, RasterTarget target);

// One row of it between two edge points in either order, clipped as
// fill_texture_span clips: four pixels at a time, eight where `wide` (only
// where cpu_has_wide_lanes()), the last one to three one by one; both give
// the one-pixel form's bits.
void fill_background_span(int y, TextureSpanEnd first, TextureSpanEnd second, const uint32_t* map,
                          const uint8_t* marks, RasterBand band, RasterTarget target,
                          bool wide = cpu_has_wide_lanes());

// Rows first .. last - 1 and columns 1 .. width - 1 of the target from
// `image`, a picture of the target's size laid out as target.frame: each
// pixel its image pixel, darkened by kShadowDarkening where its byte of
// `marks` (as in fill_background_triangle; null for none) is set, and its
// depth `depth`. Where the image holds the background triangles' pixels,
// drawn with no marks, and their depths are all `depth`, these are the
// pixels and depths that the triangles would draw there. Eight pixels at a
// time where the processor has the lanes, else four.
void copy_background_rows(int first, int last, const uint32_t* image, int32_t depth,
                          const uint8_t* marks, const RasterTarget& target);

// The same row one pixel at a time: the reference for fill_background_span.
void fill_background_span_scalar(int y, TextureSpanEnd first, TextureSpanEnd second,
                                 const uint32_t* map, const uint8_t* marks, RasterBand band,
                                 RasterTarget target);
