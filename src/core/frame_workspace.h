#pragma once
// What the frame pipeline keeps from frame to frame besides the scene state:
// its worker threads and the per-vertex values every raster worker reads.

#include <cstdint>
#include <vector>

#include "core/aligned_buffer.h"
#include "core/raster_types.h"
#include "core/simd.h"
#include "core/tile_vertex.h"
#include "core/worker_pool.h"

// One vertex as the fillers' corner records are made from it, built once a
// frame from view_vertices (and view_normals where the mode needs them) so
// that the raster workers, which all walk every face, share the rounding and
// the lookups.
struct alignas(16) RasterVertex {
    PackedPoint point;          // x high, y low: rounded to nearest, saturated to i16
    GouraudVertex colour_depth; // blue, green, red of the mode's lookup; the i16 depth
    TexCoord sphere;            // sphere_coords of the view normal where the mode reads them
};
static_assert(sizeof(RasterVertex) == 16);

// Items sorted into row bands (FrameWorkspace::band_faces).
using BandBins = std::vector<std::vector<uint32_t>>;

// Mode 0's background drawn once over the whole view with no shadow, kept
// for the frames whose texture_image (by address and texture_version) and
// view size are those it was drawn from; `ready` only then. Its depths were
// all `depth`.
struct BackgroundImage {
    AlignedBuffer<uint32_t> pixels; // width x height, laid out as the frame_buffer
    int width = 0, height = 0;
    const uint32_t* texture = nullptr;
    uint64_t texture_version = 0;
    int32_t depth = 0;
    bool ready = false;
};

struct FrameWorkspace {
    WorkerPool pool;
    BackgroundImage background;
    AlignedBuffer<RasterVertex> raster_vertices; // vertex_count entries, grown as needed
    AlignedBuffer<PackedPoint> shadow_points;    // mode 0: each vertex's shadow, grown as needed
    AlignedBuffer<TileVertex>
        tile_vertices;                // modes 15 to 20: vertex_count entries, grown as needed
    AlignedBuffer<float> layer_store; // LayerStore of mode 20, grown as needed
    std::vector<uint64_t> tile_layer_totals; // mode 20: the fragments of each tile left waiting
                                             // for a larger layer store, 0 for the others
    // modes 15 to 20: each tile worker's kept fragments, two vectors (four in
    // modes 18 to 20) and a mark a pixel of its tile (TileFragments, KeptFragments),
    // grown as needed; the marks all 0 between tiles
    AlignedBuffer<F32x4> tile_fragments;
    // modes 17 to 20: for each tile, the frames it still draws without its
    // kept fragments since they last did not fit
    std::vector<uint8_t> kept_tile_waits;
    AlignedBuffer<uint8_t> tile_fragment_marks;
    // faces (or the line modes' edges, or the node mode's vertices) sorted into
    // row bands: entry j x bands + b lists, in order, the indices of binning
    // worker j's share whose rows meet band b
    BandBins band_faces;
    BandBins shadow_band_faces;      // mode 0: the faces by the rows of their shadows
    std::vector<uint16_t> row_bands; // the band of each view row, for band_faces
};
