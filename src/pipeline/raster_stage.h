#pragma once
// The raster stage of a frame: the view split among workers, each handing every
// face that may reach its part of the view, set up for the current render
// mode, to that mode's filler. Faces keep their order within every part, so the
// picture does not depend on how the view is split.

#include <algorithm>
#include <vector>

#include "core/contract.h"
#include "core/controls.h"
#include "core/raster_types.h"
#include "core/scene.h"
#include "core/worker_pool.h"

// How a mode's raster stage divides the view.
enum class RasterSplit {
    kRowBands,     // row bands, one a worker (modes 0 to 8)
    kTiles,        // one tile a worker, the per-pixel passes (modes 15 to 20)
    kWindowThread, // lines and nodes over the whole view on the window thread (9 to 14)
};

// What the per-vertex pass builds into the workspace's raster_vertices.
enum class VertexSetup {
    kNone,         // the mode reads the view arrays itself
    kPointsOnly,   // PackedPoint and i16 depth
    kShadeColours, // and the shade_map colour of the view normal
    kSphereCoords, // and the sphere_coords of the view normal
    kSpotLight,    // and the spot-light colour of the shadow mode
    kTileValues,   // the tile_vertices of the per-pixel modes instead
};

struct RenderModeInfo {
    RasterSplit split;
    VertexSetup setup;
    bool float_depth; // depth_buffer holds f32 (else 24.8 integers)
};

// What each render mode runs, indexed by the mode (0 to 20).
extern const RenderModeInfo kRenderModes[kRenderModeCount];

// Everything a raster worker reads; fixed for the frame.
struct RasterContext {
    const Scene& scene;
    int mode;
    int workers; // row bands in the kRowBands modes
    RasterTarget target;
    bool binned; // band_faces holds this frame's faces by row band
};

// Makes the workspace's band_faces room for `workers` binning workers and as
// many row bands, and its row_bands the band of every view row.
void prepare_band_bins(Scene& scene, int workers);

// Sorts binning worker j's share of the faces, in face order, into the row
// bands their rows meet; row_of(v) is the screen row of vertex v. Faces with an
// index outside the vertices, or whose rows (top row to one above the bottom
// row) miss the view, go nowhere. prepare_band_bins comes first.
template <typename RowOf> void bin_faces_by_rows(Scene& scene, int workers, int j, RowOf row_of) {
    auto& bins = scene.workspace.band_faces;
    LUMENORA_ASSERT(bins.size() == size_t(workers * workers) &&
                        scene.workspace.row_bands.size() == size_t(scene.render_height),
                    "prepare_band_bins came first");
    for (int b = 0; b < workers; ++b) bins[size_t(j * workers + b)].clear();
    const IndexRange range = split_range(scene.face_count, workers, j);
    const Face* faces = scene.faces.data();
    const uint32_t count = uint32_t(scene.vertex_count);
    const int height = scene.render_height;
    const std::vector<uint16_t>& row_bands = scene.workspace.row_bands;
    for (int f = range.begin; f < range.end; ++f) {
        const Face& face = faces[f];
        if (face.a >= count || face.b >= count || face.c >= count) continue;
        const int ya = row_of(face.a), yb = row_of(face.b), yc = row_of(face.c);
        const int first = std::max(std::min(ya, std::min(yb, yc)), 0);
        const int last = std::min(std::max(ya, std::max(yb, yc)), height) - 1;
        if (first > last) continue;
        const int b1 = row_bands[size_t(last)];
        for (int b = row_bands[size_t(first)]; b <= b1; ++b) {
            bins[size_t(j * workers + b)].push_back(uint32_t(f));
        }
    }
}

// Calls draw(face) for the faces binned into row band k, in face order.
template <typename Draw>
void for_each_binned_face(const Scene& scene, int workers, int k, Draw&& draw) {
    const Face* faces = scene.faces.data();
    const auto& bins = scene.workspace.band_faces;
    LUMENORA_ASSERT(bins.size() == size_t(workers * workers) && k >= 0 && k < workers,
                    "the bins of this frame's workers");
    for (int j = 0; j < workers; ++j) {
        for (uint32_t f : bins[size_t(j * workers + k)]) draw(faces[f]);
    }
}

// Calls draw(face) for every face worker k must set up, in face order: in the
// row-band modes those whose rows meet the worker's band (sorted out once a
// frame by bin_faces_by_rows), otherwise every face whose indices are all below
// vertex_count.
template <typename Draw> void for_each_band_face(const RasterContext& context, int k, Draw&& draw) {
    const Scene& scene = context.scene;
    const Face* faces = scene.faces.data();
    if (context.binned) {
        for_each_binned_face(scene, context.workers, k, draw);
        return;
    }
    const uint32_t count = uint32_t(scene.vertex_count);
    for (int32_t f = 0; f < scene.face_count; ++f) {
        const Face& face = faces[f];
        if (face.a < count && face.b < count && face.c < count) draw(face);
    }
}

// The band of worker k of `workers` under `split` in a width x height view:
// rows k H / n to (k + 1) H / n and all columns for row bands, the whole view
// otherwise (tiles: tile_band).
RasterBand raster_band(RasterSplit split, int k, int workers, int width, int height);

// Workers of a frame's parallel steps: scene.raster_threads held to 1..256 and
// to no more than one a row.
int frame_workers(const Scene& scene);

// Fills raster_vertices[range] from view_vertices (placed on the screen) and,
// for kShadeColours, view_normals and the shade_map; for kSphereCoords, the
// view normals' sphere coordinates; for kSpotLight, the colours lit by the
// spot light. raster_vertices must hold range.end entries (asserted).
// kTileValues fills tile_vertices instead (build_tile_vertices).
void build_raster_vertices(Scene& scene, VertexSetup setup, IndexRange range);

// Draws every face of the current mode that falls in worker k's band: the
// mode's draw routine of mode_draw.h. The context's mode is one of 0 to 14:
// modes 15 to 20 draw in run_tile_stage.
void render_worker(const RasterContext& context, int k);

// The whole raster stage of one frame for the mode (0 to 20, asserted): row
// bands or tiles (run_tile_stage) on the pool, the line and node modes on this
// thread. build_raster_vertices must have run for the frame.
void run_raster_stage(Scene& scene, int mode);
