#include "pipeline/tile_stage.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <vector>

#include "core/contract.h"
#include "pipeline/raster_stage.h"
#include "pipeline/screen_vertex.h"
#include "raster/glass_fill.h"
#include "raster/layer_peel.h"
#include "raster/phong_fill.h"
#include "raster/weighted_fill.h"

namespace {

// The frames a tile of modes 17 to 20 whose fragments did not fit draws
// without them (modes 17 to 19 with the pre-pass and the fill, mode 20 from
// its counts) before it keeps them again (a view with many layers then
// wastes its kept fragments once in 9 frames).
constexpr uint8_t kKeptRetryFrames = 8;

// Mode 19 keeps its fragments only where the faces cover fewer view pixels
// than this each, on average: over larger faces its second walk costs about
// what the kept fragments' trip through memory costs (the 1k sphere, 1500
// pixels a face, kept: 6 % faster on one worker, 3 % slower on 4 and 15; the
// 10k sphere, 150, 5 to 10 % faster on one). Mode 20, whose own path walks
// the faces three times, keeps them whatever their size (the 1k sphere and
// torus kept 8 to 29 % faster on 1, 4 and 15 workers).
constexpr int64_t kKeptFacePixels = 512;

// The most slots of the layer store: slots are numbered in 32 bits.
constexpr uint64_t kMostLayerSlots = UINT32_MAX / 2;

// What every tile worker of a frame reads.
struct TileFrame {
    Scene& scene;
    int mode;
    int workers; // binning workers and tile workers
    int tiles;
    TileInputs inputs;
    ViewClear clear;
    // modes 15 to 20: worker j's fragments from j x tile_pixels on, `slots`
    // vectors a pixel (none: face by face)
    F32x4* fragments = nullptr;
    uint8_t* fragment_marks = nullptr;
    size_t tile_pixels = 0;
    int slots = 0;
    uint8_t* kept_waits = nullptr; // modes 17 to 20: FrameWorkspace::kept_tile_waits
};

// Tile k's part of the view cleared as the frame says.
void clear_tile(const TileFrame& frame, RasterBand tile) {
    clear_view_part(frame.inputs.target, tile, frame.clear, frame.mode);
}

// Calls draw(a, b, c) with the tile vertices of every face binned into tile
// k, in face order.
template <typename Draw> void for_each_tile_face(const TileFrame& frame, int k, Draw&& draw) {
    const TileVertex* v = frame.scene.workspace.tile_vertices.data();
    for_each_binned_face(frame.scene, frame.scene.workspace.band_faces, frame.workers, frame.tiles,
                         k, [&](const Face& face) { draw(v[face.a], v[face.b], v[face.c]); });
}

// The passes over tile k's faces: pass(fill) calls fill(a, b, c) with the
// tile vertices of every face binned into the tile, in face order.
auto tile_pass(const TileFrame& frame, int k) {
    return [&frame, k](auto&& fill) {
        for_each_tile_face(
            frame, k,
            [&](const TileVertex& a, const TileVertex& b, const TileVertex& c) { fill(a, b, c); });
    };
}

// True when tile k of modes 17 to 20 may keep its fragments this frame; a
// tile that waits since its fragments last did not fit waits a frame less.
bool kept_turn(const TileFrame& frame, int k) {
    if (frame.kept_waits[k] == 0) return true;
    --frame.kept_waits[k];
    return false;
}

// Every fragment of a tile's faces (pass, tile_pass) kept as textured
// values, as modes 19 and 20 keep them; false, with what was kept dropped,
// when a pixel met more faces than are kept.
template <typename Pass>
bool keep_textured_tile(RasterBand tile, int width, KeptFragments kept, Pass&& pass) {
    bool fits = true;
    pass([&](auto& a, auto& b, auto& c) {
        fits = fits && keep_textured_fragments(a, b, c, tile, width, kept);
    });
    if (!fits) clear_kept_fragments(tile, width, kept);
    return fits;
}

// Runs fn(t, j) for every tile t on the frame's workers j, each worker taking
// the next tile not yet taken, so that a worker whose tiles are quick takes
// more.
template <typename Fn> void run_on_tiles(const TileFrame& frame, Fn fn) {
    std::atomic<int> next{0};
    frame.scene.workspace.pool.run(frame.workers, [&](int j) {
        for (int t = next++; t < frame.tiles; t = next++) fn(t, j);
    });
}

// The tiles from the one with the most faces binned into it to the one with
// the fewest (ties in tile order): taken in that order, the costly tiles
// start first and the workers end close together.
std::vector<int> tiles_by_faces(const TileFrame& frame) {
    const BandBins& bins = frame.scene.workspace.band_faces;
    std::vector<size_t> faces(size_t(frame.tiles), 0);
    for (int j = 0; j < frame.workers; ++j)
        for (int k = 0; k < frame.tiles; ++k)
            faces[size_t(k)] += bins[size_t(j * frame.tiles + k)].size();
    std::vector<int> order(size_t(frame.tiles));
    for (int k = 0; k < frame.tiles; ++k) order[size_t(k)] = k;
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return faces[size_t(a)] > faces[size_t(b)]; });
    return order;
}

// Worker j's kept fragments of modes 15 and 16.
TileFragments worker_fragments(const TileFrame& frame, int j) {
    const size_t first = size_t(j) * frame.tile_pixels;
    return {frame.fragments + size_t(frame.slots) * first, frame.fragment_marks + first};
}

// Worker j's kept fragments of modes 17 to 20.
KeptFragments worker_kept_fragments(const TileFrame& frame, int j) {
    const TileFragments kept = worker_fragments(frame, j);
    return {kept.values, kept.marked, int(frame.tile_pixels)};
}

// The pre-pass of modes 17 to 19 over one face: the layer lists of mode 19,
// the depths of the glass modes.
void prepass_triangle(int mode, const TileVertex& a, const TileVertex& b, const TileVertex& c,
                      RasterBand tile, const TileInputs& in) {
    if (mode == kModeWeighted) return layer_prepass_triangle(a, b, c, tile, in);
    depth_prepass_triangle(a, b, c, tile, in);
}

// Modes 17 to 19 in tile k with the worker's kept fragments: true when the
// tile's faces were drawn, false when a pixel met more faces than are kept
// (the pre-pass then done, the fill left to do).
template <typename Pass>
bool draw_kept(const TileFrame& frame, RasterBand tile, int j, Pass&& pass) {
    const TileInputs& in = frame.inputs;
    const KeptFragments kept = worker_kept_fragments(frame, j);
    const int mode = frame.mode;
    const int width = in.target.width;
    if (mode == kModeWeighted) {
        // the lists are made from the kept depths: where they do not fit,
        // the pre-pass runs over every face
        if (!keep_textured_tile(tile, width, kept, pass)) {
            pass([&](auto& a, auto& b, auto& c) { prepass_triangle(mode, a, b, c, tile, in); });
            return false;
        }
        shade_weighted_fragments(tile, in, kept);
        return true;
    }
    bool fits = true;
    pass([&](auto& a, auto& b, auto& c) {
        if (!fits) return prepass_triangle(mode, a, b, c, tile, in);
        fits = mode == kModeGlassTexture ? store_glass_texture_fragments(a, b, c, tile, in, kept)
                                         : store_glass_fragments(a, b, c, tile, in, kept);
    });
    if (!fits) {
        clear_kept_fragments(tile, width, kept);
        return false;
    }
    if (mode == kModeGlassTexture) shade_glass_texture_fragments(tile, in, kept);
    if (mode == kModeGlass) shade_glass_fragments(tile, in, kept);
    return true;
}

// Modes 17 to 19 in tile k: true when the worker's kept fragments drew the
// tile; otherwise the mode's pre-pass has run over the tile's faces and its
// fill is left to do. A tile whose fragments did not fit waits
// kKeptRetryFrames frames before it keeps them again.
template <typename Pass>
bool draw_kept_or_prepass(const TileFrame& frame, RasterBand tile, int k, int j, Pass&& pass) {
    const TileInputs& in = frame.inputs;
    if (kept_turn(frame, k) && frame.fragments && tile.top > 0) {
        if (draw_kept(frame, tile, j, pass)) return true;
        frame.kept_waits[k] = kKeptRetryFrames;
        return false;
    }
    pass([&](auto& a, auto& b, auto& c) { prepass_triangle(frame.mode, a, b, c, tile, in); });
    return false;
}

// Modes 15 to 19 in tile k on worker j: the pre-pass of the mode over the
// tile's faces, then its shading pass (modes 15 to 19 with the worker's kept
// fragments where there are some: their depth test, then their light; modes
// 17 to 19 so only in tiles below row 0, which they leave out of the depth).
void draw_tile(const TileFrame& frame, int k, int j) {
    const RasterBand tile =
        tile_band(frame.tiles, k, frame.inputs.target.width, frame.inputs.target.height);
    const TileInputs& in = frame.inputs;
    clear_tile(frame, tile);
    const auto pass = tile_pass(frame, k);
    switch (frame.mode) {
    case kModePhong:
        if (frame.fragments) {
            const TileFragments kept = worker_fragments(frame, j);
            pass(
                [&](auto& a, auto& b, auto& c) { store_phong_fragments(a, b, c, tile, in, kept); });
            shade_phong_fragments(tile, in, kept);
            break;
        }
        pass([&](auto& a, auto& b, auto& c) { fill_phong_triangle(a, b, c, tile, in); });
        break;
    case kModePhongTexture:
        if (frame.fragments) {
            const TileFragments kept = worker_fragments(frame, j);
            pass([&](auto& a, auto& b, auto& c) {
                store_phong_texture_fragments(a, b, c, tile, in, kept);
            });
            shade_phong_texture_fragments(tile, in, kept);
            break;
        }
        pass([&](auto& a, auto& b, auto& c) { fill_phong_texture_triangle(a, b, c, tile, in); });
        break;
    case kModeGlass:
    case kModeGlassTexture:
        if (draw_kept_or_prepass(frame, tile, k, j, pass)) break;
        if (frame.mode == kModeGlass) {
            pass([&](auto& a, auto& b, auto& c) { fill_glass_triangle(a, b, c, tile, in); });
        } else {
            pass(
                [&](auto& a, auto& b, auto& c) { fill_glass_texture_triangle(a, b, c, tile, in); });
        }
        break;
    case kModeWeighted: {
        if (draw_kept_or_prepass(frame, tile, k, j, pass)) break;
        CarriedPixels carried;
        pass([&](auto& a, auto& b, auto& c) {
            fill_weighted_triangle_carried(a, b, c, tile, in, carried);
        });
        finish_weighted_pixels(in, carried);
        break;
    }
    default:
        LUMENORA_UNREACHABLE("a tile is drawn in modes 15 to 19; mode 20 peels its layers");
    }
}

// Mode 20, step 1 in tile k: its counts cleared, then its faces counted;
// returns the tile's fragments (the sum of its counts).
uint64_t count_tile(const TileFrame& frame, int k) {
    Scene& scene = frame.scene;
    const int width = scene.render_width;
    const RasterBand tile = tile_band(frame.tiles, k, width, scene.render_height);
    clear_tile(frame, tile);
    uint8_t* counts = scene.layer_counts.data();
    for (int y = tile.top; y < tile.bottom; ++y)
        std::fill(counts + y * width + tile.left, counts + y * width + tile.right, uint8_t(0));
    for_each_tile_face(frame, k,
                       [&](const TileVertex& a, const TileVertex& b, const TileVertex& c) {
                           count_layers_triangle(a, b, c, tile, counts, width);
                       });
    uint64_t total = 0;
    for (int y = tile.top; y < tile.bottom; ++y)
        total += sum_layer_counts(counts + y * width + tile.left, size_t(tile.right - tile.left));
    return total;
}

// Mode 20 in tile k on worker j with the worker's kept fragments, where it
// has some and the tiles clear the picture (as for the store's room: a store
// that cannot grow then leaves nothing drawn): its faces walked once into
// them, then shaded pixel by pixel; true when that drew the tile. False when
// a pixel met more faces than are kept (the tile then waits kKeptRetryFrames
// frames before it tries again) or it keeps none; the tile is then left to
// be counted and peeled.
bool peel_kept_tile(const TileFrame& frame, int k, int j) {
    if (!frame.fragments || !frame.clear.frame || !kept_turn(frame, k)) return false;
    const int width = frame.inputs.target.width;
    const RasterBand tile = tile_band(frame.tiles, k, width, frame.inputs.target.height);
    clear_tile(frame, tile);
    const KeptFragments kept = worker_kept_fragments(frame, j);
    if (!keep_textured_tile(tile, width, kept, tile_pass(frame, k))) {
        frame.kept_waits[k] = kKeptRetryFrames;
        return false;
    }
    shade_peeled_fragments(tile, frame.inputs, kept);
    return true;
}

// Mode 20 in tile k once it is counted: its pixels given their slots from
// `slot` on, row by row, and the slots cleared; then every face's depth into
// the lists, then every fragment shaded. The lists of the tile are complete
// before shading, and its slots are in the cache when filled.
void peel_tile(const TileFrame& frame, int k, const LayerLists& lists, uint32_t slot) {
    const RasterBand tile = tile_band(frame.tiles, k, lists.width, frame.scene.render_height);
    uint32_t* first_slot = frame.scene.aux_depth_buffer.data();
    const size_t n = size_t(tile.right - tile.left);
    for (int y = tile.top; y < tile.bottom; ++y) {
        const size_t row = size_t(y) * size_t(lists.width) + size_t(tile.left);
        slot = build_layer_pointers(lists.counts + row, n, slot, first_slot + row);
        clear_layer_slots(lists.counts + row, first_slot + row, n, lists.store);
    }
    for_each_tile_face(frame, k,
                       [&](const TileVertex& a, const TileVertex& b, const TileVertex& c) {
                           insert_layers_triangle(a, b, c, tile, lists);
                       });
    CarriedPixels carried;
    for_each_tile_face(
        frame, k, [&](const TileVertex& a, const TileVertex& b, const TileVertex& c) {
            shade_layers_triangle_carried(a, b, c, tile, frame.inputs, lists, carried);
        });
    finish_peeled_pixels(frame.inputs, lists, carried);
}

// Makes the layer store hold `total` slots; keeps it when it already does,
// else grows it by a quarter more. False after "Memory fail.".
bool layer_store_ready(Scene& scene, uint64_t total) {
    if (total > kMostLayerSlots) {
        scene_message(scene, kMemoryFailMessage, true);
        return false;
    }
    return reserve_or_report(scene, scene.workspace.layer_store, size_t(total));
}

// Mode 20. Each tile is counted, and peeled at once from the next free slot
// where its slots fit in the layer store as the last frames left it (only
// while the tiles clear the picture, so that a store that cannot grow leaves
// nothing drawn); the tiles that do not fit are peeled in a second run once
// the store holds the whole frame's slots.
void run_depth_peeling(TileFrame& frame) {
    Scene& scene = frame.scene;
    std::vector<uint64_t>& waiting = scene.workspace.tile_layer_totals;
    waiting.assign(size_t(frame.tiles), 0);
    LayerLists lists = {scene.layer_counts.data(), scene.aux_depth_buffer.data(),
                        scene.workspace.layer_store.data(), scene.render_width, frame.inputs.wide};
    const uint64_t room =
        frame.clear.frame
            ? std::min<uint64_t>(scene.workspace.layer_store.capacity(), kMostLayerSlots)
            : 0;
    std::atomic<uint64_t> next_slot{0};
    const std::vector<int> order = tiles_by_faces(frame);
    run_on_tiles(frame, [&](int t, int j) {
        const int k = order[size_t(t)];
        if (peel_kept_tile(frame, k, j)) return;
        const uint64_t total = count_tile(frame, k);
        if (total == 0) return;
        const uint64_t first = next_slot.fetch_add(total);
        if (first + total > room) {
            waiting[size_t(k)] = total;
            return;
        }
        peel_tile(frame, k, lists, uint32_t(first));
    });
    if (std::all_of(waiting.begin(), waiting.end(), [](uint64_t t) { return t == 0; })) return;
    // the store for the whole frame; when it cannot grow, nothing is drawn
    if (!layer_store_ready(scene, next_slot.load())) {
        const RasterTarget& target = frame.inputs.target;
        clear_view_part(target, {0, int16_t(target.height), 0, int16_t(target.width)}, frame.clear,
                        frame.mode);
        return;
    }
    lists.store = scene.workspace.layer_store.data();
    next_slot = 0;
    run_on_tiles(frame, [&](int k, int) {
        const uint64_t total = waiting[size_t(k)];
        if (total != 0) peel_tile(frame, k, lists, uint32_t(next_slot.fetch_add(total)));
    });
}

// Modes 15 to 20 where the processor has eight lanes: each worker's store of
// kept fragments, `slots` vectors a pixel, grown to the frame's tallest tile.
// Without one (the memory cannot be had) the faces are drawn one by one.
void prepare_kept_fragments(TileFrame& frame, int slots) {
    const RasterTarget& target = frame.inputs.target;
    int rows = 0;
    for (int k = 0; k < frame.tiles; ++k) {
        const RasterBand tile = tile_band(frame.tiles, k, target.width, target.height);
        rows = std::max(rows, tile.bottom - tile.top);
    }
    const size_t tile_pixels = size_t(rows) * size_t(target.width);
    const size_t pixels = tile_pixels * size_t(frame.workers);
    FrameWorkspace& w = frame.scene.workspace;
    const size_t values = size_t(slots) * pixels;
    if ((w.tile_fragments.capacity() < values || w.tile_fragment_marks.capacity() < pixels) &&
        !(w.tile_fragments.allocate(sizeof(F32x4) * values) &&
          w.tile_fragment_marks.allocate(pixels))) {
        w.tile_fragments.release();
        w.tile_fragment_marks.release();
        return;
    }
    frame.fragments = w.tile_fragments.data();
    frame.fragment_marks = w.tile_fragment_marks.data();
    frame.tile_pixels = tile_pixels;
    frame.slots = slots;
}

// Every mode but 19 keeps its fragments where it can; 19 where the faces are
// small (kKeptFacePixels).
bool keeps_fragments(const Scene& scene, int mode) {
    if (mode != kModeWeighted) return true;
    const int64_t pixels = int64_t(scene.render_width) * int64_t(scene.render_height);
    return int64_t(scene.face_count) * kKeptFacePixels > pixels;
}

bool textured(int mode) {
    return mode != kModePhong && mode != kModeGlass;
}

} // namespace

int tile_count(int workers, int width, int height) {
    const int for_workers = workers <= 1 ? 1 : 8 * workers;
    const int64_t pixels = int64_t(width) * int64_t(height);
    const int for_cache = int((pixels + kCacheTilePixels - 1) / kCacheTilePixels);
    return std::clamp(std::max(for_workers, for_cache), 1, std::max(height, 1));
}

RasterBand tile_band(int tiles, int k, int width, int height) {
    return raster_band(RasterSplit::kRowBands, k, tiles, width, height);
}

void build_tile_vertices(Scene& scene, IndexRange range) {
    const Vec3* positions = scene.view_vertices.data();
    const Vec3* normals = scene.view_normals.data();
    const bool has_tex = scene.tex_coords.capacity() >= size_t(scene.vertex_count);
    TileVertex* out = scene.workspace.tile_vertices.data();
    PackedPoint points[4];
    for (int v = range.begin; v < range.end; ++v) {
        // the points of four vertices at a time where four are left, in this
        // one loop (a loop over groups of four and one over the rest, each
        // vertex written from a helper, ran 8 % slower on the 1M sphere)
        const int k = (v - range.begin) % 4;
        const bool in_four = v - k + 4 <= range.end;
        if (k == 0 && in_four) screen_points4(&positions[v], points);
        const Vec3 p = positions[v], n = normals[v];
        const TexCoord t = has_tex ? scene.tex_coords[size_t(v)] : TexCoord{};
        const float s = float(uint16_t(tex_s(t))), u = float(uint16_t(tex_t(t)));
        const PackedPoint point = in_four ? points[k] : screen_vertex(p).point;
        out[v] = {{{n.x, n.y, n.z, p.z}}, {{s, u, p.z, 0.0f}}, point};
    }
}

void run_tile_stage(Scene& scene, int mode, ViewClear clear) {
    const int width = scene.render_width, height = scene.render_height;
    const size_t pixels = size_t(width) * size_t(height);
    const bool can_draw =
        !(textured(mode) &&
          (!scene_has_maps(scene) || scene.tex_coords.capacity() < size_t(scene.vertex_count))) &&
        !(mode == kModeDepthPeeling &&
          (scene.layer_counts.capacity() < pixels || scene.aux_depth_buffer.capacity() < pixels));
    if (!can_draw) {
        clear_view_part({scene.frame_buffer.data(), scene.depth_buffer.data(), width, height},
                        {0, int16_t(height), 0, int16_t(width)}, clear, mode);
        return;
    }
    const int workers = frame_workers(scene);
    const int tiles = tile_count(workers, width, height);
    TileFrame frame = {scene,
                       mode,
                       workers,
                       tiles,
                       {{scene.frame_buffer.data(), scene.depth_buffer.data(), width, height},
                        scene.texture_image.data(),
                        prepare_tile_lights(scene.phong_lights),
                        cpu_has_wide_lanes()},
                       clear};
    prepare_band_bins(scene, workers, tiles);
    const TileVertex* vertices = scene.workspace.tile_vertices.data();
    scene.workspace.pool.run(workers, [&](int j) {
        bin_faces_by_rows(scene, scene.workspace.band_faces, workers, tiles, j,
                          [&](uint32_t v) { return int(point_y(vertices[v].point)); });
    });
    if (frame.inputs.wide && keeps_fragments(scene, mode)) {
        const bool textured_layers = mode >= kModeGlassTexture;
        prepare_kept_fragments(frame, textured_layers ? 2 * kKeptLayers : 2);
    }
    std::vector<uint8_t>& waits = scene.workspace.kept_tile_waits;
    if (waits.size() != size_t(tiles)) waits.assign(size_t(tiles), 0);
    frame.kept_waits = waits.data();
    if (mode == kModeDepthPeeling) {
        run_depth_peeling(frame);
        return;
    }
    const std::vector<int> order = tiles_by_faces(frame);
    run_on_tiles(frame, [&](int t, int j) { draw_tile(frame, order[size_t(t)], j); });
}
