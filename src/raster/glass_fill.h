#pragma once
// Modes 17 "Glass like rendering" and 18 "Glass + texture mapping rendering":
// every fragment, hidden or not, adds its lit colour onto the frame with
// per-byte saturation; only the front-most surface, found by a depth-only
// pre-pass, gets the highlight.

#include "core/tile_vertex.h"
#include "raster/tile_shading.h"

// The depth pre-pass: stores the triangle's depth (f32) wherever it is less
// than the stored one, within `clip` and never in row 0. Writes target.depth
// only. The result at a pixel is the nearest depth of all triangles drawn,
// whatever their order. Four pixels at a time, eight where inputs.wide.
void depth_prepass_triangle(const TileVertex& a, const TileVertex& b, const TileVertex& c,
                            RasterBand clip, const TileInputs& inputs);

// Mode 17: no depth test or write. The normal is renormalised and its z made
// non-negative; per light v = min((d diffuse + h) + ambient, 255) with h =
// d^8 specular when the fragment is front-most (its depth z within 1.1 of
// the pre-pass depth D: z - 1.1 < D <= z + 1.1), else 0; the maximum over the
// lights from 0, rounded and saturated to bytes, all four bytes added to the
// frame pixel with saturation. Four pixels at a time.
void fill_glass_triangle(const TileVertex& a, const TileVertex& b, const TileVertex& c,
                         RasterBand tile, const TileInputs& inputs);

// Mode 18: light_textured (highlight when front-most) times the bilinear
// texel, rounded and shifted right by 8 into bytes 0..2, added to the frame
// pixel with saturation. No depth test or write. Four pixels at a time.
void fill_glass_texture_triangle(const TileVertex& a, const TileVertex& b, const TileVertex& c,
                                 RasterBand tile, const TileInputs& inputs);

// The same three fillers one pixel at a time: the references the four-pixel
// forms are held to.
void depth_prepass_triangle_scalar(const TileVertex& a, const TileVertex& b, const TileVertex& c,
                                   RasterBand clip, const TileInputs& inputs);
void fill_glass_triangle_scalar(const TileVertex& a, const TileVertex& b, const TileVertex& c,
                                RasterBand tile, const TileInputs& inputs);
void fill_glass_texture_triangle_scalar(const TileVertex& a, const TileVertex& b,
                                        const TileVertex& c, RasterBand tile,
                                        const TileInputs& inputs);
