#pragma once
// Mode 20 "Depth peeling transparency": every pixel's fragments are counted,
// given consecutive slots of one store, filled with their depths in sorted
// order, and then shaded with the weight (10 - k) x 0.1 of their position k
// in the list; fragments past the tenth position are not drawn.

#include <cstddef>
#include <cstdint>

#include "core/tile_vertex.h"
#include "raster/carried_pixels.h"
#include "raster/kept_fragments.h"
#include "raster/tile_shading.h"

// The per-pixel lists of one frame, W pixels a row. Pixel i has counts[i]
// fragments and owns slots first_slot[i] .. first_slot[i] + counts[i] - 1 of
// store, sorted nearest first.
struct LayerLists {
    uint8_t* counts;            // LayerCounts: saturating at 255
    const uint32_t* first_slot; // AuxDepthBuffer: a slot index (0 where the count is 0)
    float* store;               // LayerStore
    int width;
    bool wide = false; // lists filled eight pixels at once (only where cpu_has_wide_lanes())
};

// The depth of an empty slot: farther than any fragment.
inline constexpr float kLayerFarDepth = 60000.1f;

// Adds 1, saturating at 255, to the count of every pixel of the triangle
// inside `clip` (never row 0). Reads only the points.
void count_layers_triangle(const TileVertex& a, const TileVertex& b, const TileVertex& c,
                           RasterBand clip, uint8_t* counts, int width);

// The sum of counts[0 .. n). n 0 gives 0.
uint64_t sum_layer_counts(const uint8_t* counts, size_t n);

// For the n pixels from counts[0]: first_slot[i] = the running slot, which
// starts at `slot` and grows by each pixel's count (0 for an empty pixel).
// Returns the running slot after the last pixel.
// Sixteen pixels at a time.
uint32_t build_layer_pointers(const uint8_t* counts, size_t n, uint32_t slot, uint32_t* first_slot);

// The same one pixel at a time: the reference the sixteen-pixel form is held
// to.
uint32_t build_layer_pointers_scalar(const uint8_t* counts, size_t n, uint32_t slot,
                                     uint32_t* first_slot);

// Fills the slots of the n pixels from counts[0] with kLayerFarDepth; the
// slots are those build_layer_pointers gave them, one run.
void clear_layer_slots(const uint8_t* counts, const uint32_t* first_slot, size_t n, float* store);

// Inserts the triangle's depth into the list of each of its pixels inside
// `clip` (never row 0): at the first slot whose depth is greater, the slots
// behind move back and the last falls off. Four pixels at a time where
// their lists are of one length (1, 2 or 4 slots), eight where lists.wide.
void insert_layers_triangle(const TileVertex& a, const TileVertex& b, const TileVertex& c,
                            RasterBand clip, const LayerLists& lists);

// The same one pixel at a time: the reference the four-pixel form is held to.
void insert_layers_triangle_scalar(const TileVertex& a, const TileVertex& b, const TileVertex& c,
                                   RasterBand clip, const LayerLists& lists);

// The list position of a fragment at depth z among `count` sorted slots: the
// first slot within 1.1 (matches_depth), else `count`; -1 when that position
// would be 10 or more, or the list is empty.
int layer_position(const float* slots, int count, float z);

// Shades the triangle's fragments inside `tile` (never row 0): light_textured
// (highlight at position 0) times the bilinear texel times (10 - k) x 0.1,
// limited to 65535, rounded and shifted right by 8 into bytes 0..2, added to
// the frame pixel with saturation. No depth buffer. Four pixels at a time.
void shade_layers_triangle(const TileVertex& a, const TileVertex& b, const TileVertex& c,
                           RasterBand tile, const TileInputs& inputs, const LayerLists& lists);

// The same for one of a tile's triangles, where the processor has eight lanes
// (inputs.wide) with the pixels left over from its runs added to `carried`
// and shaded eight at a time as it fills; finish_peeled_pixels shades the
// last ones after the tile's last triangle. The frame is what the triangles
// shaded one by one give, once finished.
void shade_layers_triangle_carried(const TileVertex& a, const TileVertex& b, const TileVertex& c,
                                   RasterBand tile, const TileInputs& inputs,
                                   const LayerLists& lists, CarriedPixels& carried);
void finish_peeled_pixels(const TileInputs& inputs, const LayerLists& lists,
                          CarriedPixels& carried);

// Mode 20 with one walk of a tile's faces where no pixel of it meets more
// than kKeptLayers of them, so that keep_textured_fragments keeps all its
// fragments and no counts, slots or lists are needed: shade_peeled_fragments
// then shades each pixel's kept fragments as shade_layers_triangle shades
// them, at the positions the pixel's list would give them (its depths
// inserted in face order into slots of kLayerFarDepth), and leaves every
// count of `kept` 0; the adds saturate, so their order does not matter.
// Eight pixels at a time where inputs.wide, else one at a time. When a
// fragment does not fit, clear_kept_fragments drops what was kept and the
// tile is drawn from its counts.
void shade_peeled_fragments(RasterBand tile, const TileInputs& inputs, KeptFragments kept);

// The same one pixel at a time: the reference the four-pixel form is held to.
void shade_layers_triangle_scalar(const TileVertex& a, const TileVertex& b, const TileVertex& c,
                                  RasterBand tile, const TileInputs& inputs,
                                  const LayerLists& lists);
