#pragma once
// Mode 19 "Weighted transparency": a pre-pass keeps the four nearest depths
// of every pixel, sorted; the shading pass adds every fragment's lit,
// textured colour weighted by which of the four it is (0.8, 0.5, 0.3, 0.2;
// 0.1 for none or more than one). Only the nearest gets the highlight.
// target.depth holds four f32 a pixel: pixel i owns entries 4 i .. 4 i + 3.

#include <cstdint>

#include "core/tile_vertex.h"
#include "raster/carried_pixels.h"
#include "raster/kept_fragments.h"
#include "raster/tile_shading.h"

// Inserts depth z into the sorted list L0 <= L1 <= L2 <= L3: at the first
// position whose entry is greater than z, the entries behind move back and L3
// falls off; a z not below L3 (or a list out of order) changes nothing.
inline void insert_layer_depth(float list[4], float z) {
    const F32x4 layers = load4(list);
    const F32x4 zs = splat4(z);
    const I32x4 greater = less4(zs, layers);
    // a sorted list has the entries greater than z at its end: 0b1111,
    // 0b1110, 0b1100, 0b1000 or none; any other set leaves the list as it is
    const int bits = maskbits4(greater);
    if ((bits << 1) & ~bits & 0b1111) return;
    // each entry greater than z takes the one before it where that one is
    // greater too, else z: no branch on the position
    const F32x4 before = set4(z, list[0], list[1], list[2]);
    const I32x4 moved = select4(less4(zs, before), as_int4(before), as_int4(zs));
    store4(list, as_float4(select4(greater, moved, as_int4(layers))));
}

// The layer pre-pass: insert_layer_depth of the triangle's depth at each of
// its pixels inside `clip`, never in row 0. The lists do not depend on the
// order of the triangles. Reads inputs.target and inputs.wide only. Four
// pixels at a time, eight where inputs.wide.
void layer_prepass_triangle(const TileVertex& a, const TileVertex& b, const TileVertex& c,
                            RasterBand clip, const TileInputs& inputs);

// The same one pixel at a time: the reference the four-pixel form is held to.
void layer_prepass_triangle_scalar(const TileVertex& a, const TileVertex& b, const TileVertex& c,
                                   RasterBand clip, const TileInputs& inputs);

// The weight of a fragment whose depth matches (matches_depth) the layers
// whose bits are set in `matched` (bit k for Lk): kLayerWeights[k] when Lk
// alone matches, else kManyLayersWeight.
inline constexpr float kLayerWeights[4] = {0.8f, 0.5f, 0.3f, 0.2f};
inline constexpr float kManyLayersWeight = 0.1f;
float layer_weight(int matched);

// Mode 19's shading pass inside `tile`, never in row 0: no depth test or
// write; light_textured (highlight when only L0 matches) times the bilinear
// texel times layer_weight, limited to 65535, rounded and shifted right by 8
// into bytes 0..2, added to the frame pixel with saturation. Four pixels at a
// time.
void fill_weighted_triangle(const TileVertex& a, const TileVertex& b, const TileVertex& c,
                            RasterBand tile, const TileInputs& inputs);

// The same for one of a tile's triangles, where the processor has eight lanes
// (inputs.wide) with the pixels left over from its runs added to `carried`
// and drawn eight at a time as it fills; finish_weighted_pixels draws the
// last ones after the tile's last triangle. The frame is what the triangles
// drawn one by one give, once finished.
void fill_weighted_triangle_carried(const TileVertex& a, const TileVertex& b, const TileVertex& c,
                                    RasterBand tile, const TileInputs& inputs,
                                    CarriedPixels& carried);
void finish_weighted_pixels(const TileInputs& inputs, CarriedPixels& carried);

// Mode 19 in two steps over one tile whose top row is not row 0, drawing
// what layer_prepass_triangle over the tile's faces and then
// fill_weighted_triangle over them draw: keep_textured_fragments keeps every
// face's fragments in `kept`; when all fit, shade_weighted_fragments inserts
// each pixel's kept depths into its list in face order, as the pre-pass
// would, and adds each kept fragment's weighted light as the fill adds it
// (the adds saturate, so their order does not matter). Otherwise
// clear_kept_fragments drops them, and the pre-pass and the fill draw the
// faces. counts is all 0 before the first face and after the shading or the
// clear. Eight pixels at a time where inputs.wide, else one at a time.
void shade_weighted_fragments(RasterBand tile, const TileInputs& inputs, KeptFragments kept);

// The same one pixel at a time: the reference the four-pixel form is held to.
void fill_weighted_triangle_scalar(const TileVertex& a, const TileVertex& b, const TileVertex& c,
                                   RasterBand tile, const TileInputs& inputs);
