#pragma once
// Modes 15 "Real Phongs Shading" and 16 "Tex. with bilinear filtering +
// Phong": the vertex normals interpolated across the triangle, renormalised
// and lit by the three lights at every pixel that passes the depth test.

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

// The same one pixel at a time: the references the four- and eight-pixel
// forms are held to.
void fill_phong_triangle_scalar(const TileVertex& a, const TileVertex& b, const TileVertex& c,
                                RasterBand tile, const TileInputs& inputs);
void fill_phong_texture_triangle_scalar(const TileVertex& a, const TileVertex& b,
                                        const TileVertex& c, RasterBand tile,
                                        const TileInputs& inputs);
