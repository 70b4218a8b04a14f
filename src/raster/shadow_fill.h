#pragma once
// The flat shadow of the shadow mode: triangles that darken target.frame
// through `mask` (the shadow_mask), so that overlapping shadow triangles
// darken a pixel once. No depth is tested or written.

#include <cstdint>

#include "core/raster_types.h"

// Subtracted byte by byte with saturation: 175 from blue, green and red, 255
// from the top byte.
inline constexpr uint32_t kShadowDarkening = 0xFFAFAFAF;

// Darkens the pixels of triangle a, b, c whose mask byte is 0 and sets the
// byte to 1. Edge x is 16.16; rows ya .. yc - 1 are walked, row 0 and rows
// from height on are never drawn. `mask` holds one byte per view pixel, laid
// out as target.frame. Triangles with all three x or all three y negative are
// rejected; target.depth is not used.
void draw_shadow_triangle(PackedPoint a, PackedPoint b, PackedPoint c, RasterTarget target,
                          uint8_t* mask);

// The same limited to rows top <= y < bottom, so that workers with disjoint
// row bands can draw the shadow together: a pixel is darkened once whatever
// the order of the triangles, so the result is that of one whole-view pass.
void draw_shadow_triangle_in_rows(PackedPoint a, PackedPoint b, PackedPoint c, int top, int bottom,
                                  RasterTarget target, uint8_t* mask);

// Sets to 1 the mask bytes of the pixels draw_shadow_triangle_in_rows would
// darken, and leaves target.frame alone: once every triangle of the rows is
// marked, darkening each marked pixel once (darken_marked_pixels, or a filler
// that reads the marks) gives the picture of the one-pass form.
void mark_shadow_triangle_in_rows(PackedPoint a, PackedPoint b, PackedPoint c, int top, int bottom,
                                  RasterTarget target, uint8_t* mask);

// Darkens by kShadowDarkening the pixels x1 .. x2 - 1 of row y whose mask
// byte is not 0; the pixels lie in the view (asserted). The mask is read only.
void darken_marked_pixels(int y, int x1, int x2, RasterTarget target, const uint8_t* mask);

// One row: pixels x1 .. x2 - 1 (ends in either order), clipped to the view;
// nothing for y <= 0 or y >= height. Sixteen marks and four pixels at a time.
void draw_shadow_span(int y, int x1, int x2, RasterTarget target, uint8_t* mask);

// The same row one pixel at a time: the reference for draw_shadow_span.
void draw_shadow_span_scalar(int y, int x1, int x2, RasterTarget target, uint8_t* mask);
