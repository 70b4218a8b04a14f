#pragma once
// One vertex as the per-pixel (tile) fillers receive it, built once a frame
// from view_vertices, view_normals and tex_coords.

#include "core/mesh_types.h"
#include "core/raster_types.h"

struct alignas(16) TileVertex {
    Vec4 normal_depth; // the view normal in lanes 0..2, the view depth (z) in lane 3
    Vec4 tex_depth;    // s, t (the TexCoord's halves as unsigned 16-bit numbers), depth, 0
    PackedPoint point; // x high, y low: rounded to nearest, saturated to i16
};
