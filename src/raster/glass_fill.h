#pragma once
// Modes 17 "Glass like rendering" and 18 "Glass + texture mapping rendering":
// every fragment, hidden or not, adds its lit colour onto the frame with
// per-byte saturation; only the front-most surface, found by a depth-only
// pre-pass, gets the highlight.

#include <cstdint>

#include "core/simd.h"
#include "core/tile_vertex.h"
#include "raster/kept_fragments.h"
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

// Modes 17 and 18 in two steps over one tile whose top row is not row 0,
// drawing what the depth pre-pass over the tile's faces and then
// fill_glass_triangle or fill_glass_texture_triangle over them draw:
// store_glass_fragments and store_glass_texture_fragments run the
// pre-pass's depth test of the triangle inside `tile` and keep its fragments
// in `kept`, leaving target.frame alone; false when a pixel already held
// kKeptLayers fragments (that fragment not kept; the depths are always
// stored). When every face was kept, shade_glass_fragments or
// shade_glass_texture_fragments adds each kept fragment's light as the fill
// adds it (the adds saturate, so their order does not matter); otherwise
// clear_kept_fragments drops them and the fill draws the faces. counts is
// all 0 before the first face and after the shading or the clear. Eight
// pixels at a time where inputs.wide, else one at a time.
bool store_glass_fragments(const TileVertex& a, const TileVertex& b, const TileVertex& c,
                           RasterBand tile, const TileInputs& inputs, KeptFragments kept);
bool store_glass_texture_fragments(const TileVertex& a, const TileVertex& b, const TileVertex& c,
                                   RasterBand tile, const TileInputs& inputs, KeptFragments kept);
void shade_glass_fragments(RasterBand tile, const TileInputs& inputs, KeptFragments kept);
void shade_glass_texture_fragments(RasterBand tile, const TileInputs& inputs, KeptFragments kept);

// The same three fillers one pixel at a time: the references the four-pixel
// forms are held to.
void depth_prepass_triangle_scalar(const TileVertex& a, const TileVertex& b, const TileVertex& c,
                                   RasterBand clip, const TileInputs& inputs);
void fill_glass_triangle_scalar(const TileVertex& a, const TileVertex& b, const TileVertex& c,
                                RasterBand tile, const TileInputs& inputs);
void fill_glass_texture_triangle_scalar(const TileVertex& a, const TileVertex& b,
                                        const TileVertex& c, RasterBand tile,
                                        const TileInputs& inputs);
