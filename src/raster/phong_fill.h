#pragma once
// Modes 15 "Real Phongs Shading" and 16 "Tex. with bilinear filtering +
// Phong": the vertex normals interpolated across the triangle, renormalised
// and lit by the three lights at every pixel that passes the depth test.

#include <cstdint>

#include "core/simd.h"
#include "core/tile_vertex.h"
#include "raster/tile_shading.h"

// Mode 15: draws the triangle's pixels inside `tile` whose depth is less than
// the stored f32 depth (equal does not pass), storing the depth and the lit
// colour: per light ((d diffuse + ambient) + d^8 specular) x object_color,
// limited to 65535; the maximum over the lights from 0, rounded, shifted right
// by 8 and saturated to bytes 0..2; byte 3 is 0. d is not clamped, so a
// surface facing away from a light gets its highlight too.
void fill_phong_triangle(const TileVertex& a, const TileVertex& b, const TileVertex& c,
                         RasterBand tile, const TileInputs& inputs);

// Mode 16: as mode 15 for the depth; the colour is the light (per light
// max(d, 0) diffuse + max(d, 0)^16 specular, no ambient; the maximum from 0,
// limited to 255) times the bilinear texel of inputs.texture at the
// interpolated (s, t), rounded and shifted right by 8, byte 3 0.
void fill_phong_texture_triangle(const TileVertex& a, const TileVertex& b, const TileVertex& c,
                                 RasterBand tile, const TileInputs& inputs);

// Where a tile's fragments wait for their light: tile pixel p =
// (y - tile.top) x target.width + x has, of the last fragment kept there,
// values[p] (the normal and depth) in mode 15, values[2 p] (s, t, depth, 0)
// and values[2 p + 1] (the normal) in mode 16; marked[p] is 1 where one was
// kept, else 0.
struct TileFragments {
    F32x4* values;
    uint8_t* marked;
};

// Modes 15 and 16 in two steps over one tile, drawing what fill_phong_triangle
// or fill_phong_texture_triangle draws face by face: store_phong_fragments and
// store_phong_texture_fragments run the triangle's depth test inside `tile`
// (the same pixels, values and depths) and keep each fragment that passes in
// `fragments`, leaving target.frame alone; after the tile's last face
// shade_phong_fragments or shade_phong_texture_fragments lights every pixel
// kept, once, from its last fragment, and clears its mark. marked is all 0
// before the first face and after the shading. Eight pixels at a time where
// inputs.wide, else one at a time.
void store_phong_fragments(const TileVertex& a, const TileVertex& b, const TileVertex& c,
                           RasterBand tile, const TileInputs& inputs, TileFragments fragments);
void shade_phong_fragments(RasterBand tile, const TileInputs& inputs, TileFragments fragments);
void store_phong_texture_fragments(const TileVertex& a, const TileVertex& b, const TileVertex& c,
                                   RasterBand tile, const TileInputs& inputs,
                                   TileFragments fragments);
void shade_phong_texture_fragments(RasterBand tile, const TileInputs& inputs,
                                   TileFragments fragments);

// The same one pixel at a time: the references the four- and eight-pixel
// forms are held to.
void fill_phong_triangle_scalar(const TileVertex& a, const TileVertex& b, const TileVertex& c,
                                RasterBand tile, const TileInputs& inputs);
void fill_phong_texture_triangle_scalar(const TileVertex& a, const TileVertex& b,
                                        const TileVertex& c, RasterBand tile,
                                        const TileInputs& inputs);
