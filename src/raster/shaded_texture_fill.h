#pragma once
// Lit texture: each pixel is the `texture` texel (the texture_image) times the
// interpolated vertex colour, byte by byte. Depth is kept with 7 fraction bits
// (depth x 128) in this mode, in the edges, the spans and target.depth.

#include <cstdint>

#include "core/raster_types.h"
#include "core/simd.h"

// One end of a lit-texture span: pixel x; blue, green, red, s and t in 24.8;
// depth in 25.7.
struct ShadedTextureSpanEnd {
    int x;
    int32_t blue, green, red, s, t, depth;
};

// One corner of a lit-texture triangle: screen point, colour (0..255) and i16
// depth, and texture coordinates.
struct ShadedTextureCorner {
    PackedPoint point;
    GouraudVertex colour_depth;
    TexCoord tex;
};

// Fills the part of triangle a, b, c inside the rows of `band` that lie in the
// target. Texture coordinates are not checked: the index is taken modulo
// 262144. Writes target.frame (top byte 0) and target.depth (depth x 128)
// where the new depth is less than the stored one.
void fill_gouraud_texture_triangle(const ShadedTextureCorner& a, const ShadedTextureCorner& b,
                                   const ShadedTextureCorner& c, RasterBand band,
                                   const uint32_t* texture, RasterTarget target);

// One row between two edge points in either order, clipped to the band's rows
// and columns 0 .. width - 1; a row of the band must lie in the target. Four
// pixels at a time on long rows, eight from shorter ones on where `wide`,
// which only a processor with cpu_has_wide_lanes() may ask for; both give the
// one-pixel form's bits.
// The triangle filler takes eight wherever the processor has them.
void fill_gouraud_texture_span(int y, ShadedTextureSpanEnd first, ShadedTextureSpanEnd second,
                               RasterBand band, const uint32_t* texture, RasterTarget target,
                               bool wide = cpu_has_wide_lanes());

// The same span one pixel at a time: the reference for
// fill_gouraud_texture_span.
void fill_gouraud_texture_span_scalar(int y, ShadedTextureSpanEnd first,
                                      ShadedTextureSpanEnd second, RasterBand band,
                                      const uint32_t* texture, RasterTarget target);
