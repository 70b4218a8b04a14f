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
#include "pipeline/view_clear.h"

// How a mode's raster stage divides the view.
enum class RasterSplit {
    kRowBands, // row bands, one a worker (modes 0 to 14)
    kTiles,    // one tile a worker, the per-pixel passes (modes 15 to 20)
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

// The far value the mode's depth buffer is cleared to: the float one in the
// float-depth modes, the fixed one in the others.
uint32_t far_depth_bits(int mode);

// Depth words a pixel: four in mode 19, which keeps four layers, else one.
int depth_words(int mode);

// Everything a raster worker reads; fixed for the frame.
struct RasterContext {
    const Scene& scene;
    int mode;
    int workers; // the binning workers
    int bands;   // row bands in the kRowBands modes
    RasterTarget target;
    ViewClear clear;
    uint8_t* shadow_mask; // mode 0 where the frame draws the object's shadow, else null
};

// The row bands of a frame of `mode` on `workers` workers: four a worker (at
// most one a row), which the workers take one after another, so that bands
// crowded with small faces (the poles of a sphere) spread over all of them.
// A single worker draws one band, but in the mapped modes 3 to 8 of a view
// with 64 pixels or more a face, bands of 32 rows (at least one), each cleared
// just before its faces fill it.
int band_count(const Scene& scene, int mode, int workers);

// Makes the workspace's band_faces room for `binners` binning workers and
// `bands` row bands, and its row_bands the band of every view row.
void prepare_band_bins(Scene& scene, int binners, int bands);

// The rows first..last, both included, that one item may write; first > last
// for an item that writes nothing.
struct RowSpan {
    int first, last;
};

// Sorts binning worker j's share of the items 0..count-1, in order, into the
// row bands of `bins` that their RowSpan rows_of(i), clipped to the view's
// rows, meets. prepare_band_bins comes first.
template <typename RowsOf>
void bin_by_rows(Scene& scene, BandBins& bins, int binners, int bands, int j, int count,
                 RowsOf rows_of) {
    LUMENORA_ASSERT(bins.size() == size_t(binners * bands) &&
                        scene.workspace.row_bands.size() == size_t(scene.render_height),
                    "prepare_band_bins came first");
    for (int b = 0; b < bands; ++b) bins[size_t(j * bands + b)].clear();
    const IndexRange range = split_range(count, binners, j);
    const int height = scene.render_height;
    const std::vector<uint16_t>& row_bands = scene.workspace.row_bands;
    for (int i = range.begin; i < range.end; ++i) {
        const RowSpan rows = rows_of(i);
        const int first = std::max(rows.first, 0);
        const int last = std::min(rows.last, height - 1);
        if (first > last) continue;
        const int b1 = row_bands[size_t(last)];
        for (int b = row_bands[size_t(first)]; b <= b1; ++b) {
            bins[size_t(j * bands + b)].push_back(uint32_t(i));
        }
    }
}

// The rows of face f, top row to one above the bottom row, row_of(v) the
// screen row of vertex v; none for a face with an index outside the vertices.
template <typename RowOf> auto face_rows(const Scene& scene, RowOf row_of) {
    return [faces = scene.faces.data(), count = uint32_t(scene.vertex_count),
            row_of](int f) -> RowSpan {
        const Face& face = faces[f];
        if (face.a >= count || face.b >= count || face.c >= count) return {1, 0};
        const int ya = row_of(face.a), yb = row_of(face.b), yc = row_of(face.c);
        return {std::min(ya, std::min(yb, yc)), std::max(ya, std::max(yb, yc)) - 1};
    };
}

// The screen row of vertex v in this frame's raster_vertices.
inline auto raster_row(const Scene& scene) {
    return [vertices = scene.workspace.raster_vertices.data()](uint32_t v) {
        return int(point_y(vertices[v].point));
    };
}

// The rows of edge e, both end rows included; none for an index outside the
// vertices.
inline auto edge_rows(const Scene& scene) {
    return [edges = scene.edges.data(), count = uint32_t(scene.vertex_count),
            row_of = raster_row(scene)](int e) -> RowSpan {
        const Edge& edge = edges[e];
        if (edge.a >= count || edge.b >= count) return {1, 0};
        const int ya = row_of(edge.a), yb = row_of(edge.b);
        return {std::min(ya, yb), std::max(ya, yb)};
    };
}

// The edges the line modes walk: all of them, none when the array is short.
inline int line_edge_count(const Scene& scene) {
    return scene.edges.capacity() >= size_t(scene.edge_count) ? scene.edge_count : 0;
}

// The row of vertex v's node: its view y to the nearest integer.
inline auto node_rows(const Scene& scene) {
    return [view = scene.view_vertices.data()](int v) -> RowSpan {
        const int y = round_saturate_i16(view[v].y);
        return {y, y};
    };
}

// bin_by_rows over the faces (face_rows).
template <typename RowOf>
void bin_faces_by_rows(Scene& scene, BandBins& bins, int binners, int bands, int j, RowOf row_of) {
    bin_by_rows(scene, bins, binners, bands, j, scene.face_count, face_rows(scene, row_of));
}

// Calls draw(i) for the items of `bins` binned into row band k, in order.
template <typename Draw>
void for_each_binned(const BandBins& bins, int binners, int bands, int k, Draw&& draw) {
    LUMENORA_ASSERT(bins.size() == size_t(binners * bands) && k >= 0 && k < bands,
                    "the bins of this frame's bands");
    for (int j = 0; j < binners; ++j) {
        for (uint32_t i : bins[size_t(j * bands + k)]) draw(i);
    }
}

// Calls draw(face) for the faces of `bins` binned into row band k, in face
// order.
template <typename Draw>
void for_each_binned_face(const Scene& scene, const BandBins& bins, int binners, int bands, int k,
                          Draw&& draw) {
    const Face* faces = scene.faces.data();
    for_each_binned(bins, binners, bands, k, [&](uint32_t f) { draw(faces[f]); });
}

// Calls draw(i), in order, for the items 0..count-1 whose rows_of(i) meet band
// k: from `bins` when the view has several bands; with one band straight from
// the items, which spares the frame its binning pass.
template <typename RowsOf, typename Draw>
void for_each_band_item(const RasterContext& context, const BandBins& bins, int k, int count,
                        RowsOf rows_of, Draw&& draw) {
    if (context.bands > 1) {
        for_each_binned(bins, context.workers, context.bands, k, draw);
        return;
    }
    const int height = context.scene.render_height;
    for (int i = 0; i < count; ++i) {
        const RowSpan rows = rows_of(i);
        if (std::max(rows.first, 0) <= std::min(rows.last, height - 1)) draw(uint32_t(i));
    }
}

// Calls draw(face), in face order, for every face whose rows meet band k
// and, when the view is one band, for every face whose corners are vertices:
// each triangle filler leaves out the rows outside the view itself, so a
// test of the face's rows here would be made twice.
template <typename Draw> void for_each_band_face(const RasterContext& context, int k, Draw&& draw) {
    const Scene& scene = context.scene;
    const Face* faces = scene.faces.data();
    if (context.bands == 1) {
        const uint32_t count = uint32_t(scene.vertex_count);
        for (int f = 0; f < scene.face_count; ++f) {
            const Face& face = faces[f];
            if (face.a < count && face.b < count && face.c < count) draw(face);
        }
        return;
    }
    for_each_band_item(context, scene.workspace.band_faces, k, scene.face_count,
                       face_rows(scene, raster_row(scene)), [&](uint32_t f) { draw(faces[f]); });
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

// Clears band k's rows as context.clear says, then draws every face (edge,
// vertex) of the current mode that falls in band k: the mode's draw routine
// of mode_draw.h. The context's mode is one of 0 to 14: modes 15 to 20 draw
// in run_tile_stage.
void render_worker(const RasterContext& context, int k);

// The whole raster stage of one frame for the mode (0 to 20, asserted): row
// bands or tiles (run_tile_stage) on the pool; in the row-band modes the
// faces, edges or vertices binned first. build_raster_vertices must have run
// for the frame. Each band or tile is cleared as `clear` says just before it
// is drawn. In mode 0 each band draws the background, with `object_shadow`
// the object's shadow (prepare_object_shadow and map_shadow_points ran), and
// then the object.
void run_raster_stage(Scene& scene, int mode, ViewClear clear = {}, bool object_shadow = false);
