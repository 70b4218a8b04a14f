#pragma once
// The raster stage of the per-pixel modes 15 to 20: the view split into
// tiles of whole rows, the faces binned into the tiles their rows meet (once a
// frame, in face order), and each worker running its mode's passes
// over its own faces inside its own tile. Every pass gives a result that does
// not depend on face order or on the split, so the picture is the same for
// any number of tiles.

#include "core/raster_types.h"
#include "core/scene.h"
#include "core/worker_pool.h"
#include "pipeline/view_clear.h"

// The pixels of a tile where the view is cut for the cache: 256 x 256
// pixels of frame and depth fill about a core's 512 KB second-level cache.
inline constexpr int kCacheTilePixels = 256 * 256;

// The tiles of a frame with `workers` workers in a width x height view: one
// for one worker, eight a worker for more, which the workers take one after
// another so that the work stays even when the object covers some tiles more
// than others (the last tile taken sets the frame's end: on a coarse mesh of
// large faces eight a worker end the frame sooner than four, and on 4
// workers 32 tiles sooner than the 23 of the cache below, by 6 to 12 % in
// modes 19 and 20 on the 10k sphere); but at least one per kCacheTilePixels
// pixels of the view, so that a tile's buffers stay in the cache of the
// worker drawing it; at most one a row.
int tile_count(int workers, int width, int height);

// Tile k of `tiles`: the whole rows k H / tiles to (k + 1) H / tiles. Tiles
// of whole rows start every span at its own start or at column 0, so no
// pixel is stepped to a tile's left column, and a face meets fewer of them
// than of a grid of the same count.
RasterBand tile_band(int tiles, int k, int width, int height);

// Fills workspace.tile_vertices[range] from view_vertices (placed on the
// screen), view_normals and tex_coords (zero where the object has none).
// The array must hold vertex_count entries.
void build_tile_vertices(Scene& scene, IndexRange range);

// Draws modes 15 to 20 with frame_workers(scene) workers over tile_count
// tiles: modes 15 and 16 fill
// with the depth test; 17 and 18 run the depth pre-pass, then the glass
// pass; 19 the layer pre-pass, then the weighted pass; 20 counts the
// fragments, gives every pixel its slots of the layer store (kept and grown
// from frame to frame; "Memory fail." and nothing drawn when it cannot grow;
// an empty frame needs none), fills them and shades them. The textured modes
// draw nothing without the maps or texture coordinates. build_tile_vertices
// must have run for the frame. Each tile is cleared as `clear` says just
// before it is drawn (the whole view when no tile is drawn): depths to the
// float far value, four a pixel in mode 19. Where the processor has eight
// lanes, modes 15 to 18, and 19 over small faces, keep each pixel's first
// fragments in the pre-pass and light them pixel by pixel instead of walking
// the faces again; mode 20 over small faces keeps them instead of counting,
// and a tile whose fragments all fit needs no slots (a tile of modes 17 to 20
// whose pixels meet more faces than are kept walks them again).
void run_tile_stage(Scene& scene, int mode, ViewClear clear = {});
