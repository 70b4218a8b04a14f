#include "pipeline/raster_stage.h"

#include <algorithm>
#include <atomic>

#include "core/contract.h"
#include "core/simd.h"
#include "pipeline/mode_draw.h"
#include "pipeline/screen_vertex.h"
#include "pipeline/shadow_pass.h"
#include "pipeline/tile_stage.h"
#include "shading/shade_lookup.h"
#include "shading/spot_light.h"

namespace {

constexpr RasterSplit kBands = RasterSplit::kRowBands;
constexpr RasterSplit kTiles = RasterSplit::kTiles;

// One worker draws the mapped modes 3 to 8 in bands of this many rows, so that
// each band's clear is still in the cache when its faces fill it: 32 rows of
// frame and depth at 1520 columns are 389 KB. (The 1k and 10k spheres: 5 to
// 15% faster in those modes, and no faster in modes 0 to 2 and the line modes.)
constexpr int kCacheBandRows = 32;
// Below this many view pixels a face, binning the faces and setting up each
// face once a band it meets cost more than the cache saves (the 100k sphere at
// 1520 x 980 has 15 and draws 7 to 10% slower in bands).
constexpr long kPixelsPerFaceForCacheBands = 64;

} // namespace

const RenderModeInfo kRenderModes[kRenderModeCount] = {
    {kBands, VertexSetup::kSpotLight, false},    // 0 "Shadow + spot light"
    {kBands, VertexSetup::kPointsOnly, false},   // 1 "Flat Shading"
    {kBands, VertexSetup::kShadeColours, false}, // 2 "Gouraud Shading"
    {kBands, VertexSetup::kSphereCoords, false}, // 3 "Spherical Environment Mapping"
    {kBands, VertexSetup::kSphereCoords, false}, // 4 "Bump Mapping"
    {kBands, VertexSetup::kPointsOnly, false},   // 5 "Texture Maping"
    {kBands, VertexSetup::kShadeColours, false}, // 6 "Gouraud Shading and Texture Mapping"
    {kBands, VertexSetup::kSphereCoords, false}, // 7 "Double Texture Mapping"
    {kBands, VertexSetup::kSphereCoords, false}, // 8 "Bump and Texture Mapping Pararell"
    {kBands, VertexSetup::kShadeColours, true},  // 9 "Gouraud Shaded Line"
    {kBands, VertexSetup::kPointsOnly, true},    // 10 "Flat Shading with Float zBuffer"
    {kBands, VertexSetup::kSphereCoords, false}, // 11 "Textured Line - Env. Mapping"
    {kBands, VertexSetup::kPointsOnly, false},   // 12 "Textured Line"
    {kBands, VertexSetup::kPointsOnly, true},    // 13 "Simple line without z coord. interp."
    {kBands, VertexSetup::kNone, true},          // 14 "Nodes of object"
    {kTiles, VertexSetup::kTileValues, true},    // 15 "Real Phongs Shading"
    {kTiles, VertexSetup::kTileValues, true},    // 16 "Tex. with bilinear filtering + Phong"
    {kTiles, VertexSetup::kTileValues, true},    // 17 "Glass like rendering"
    {kTiles, VertexSetup::kTileValues, true},    // 18 "Glass + texture mapping rendering"
    {kTiles, VertexSetup::kTileValues, true},    // 19 "Weighted transparency"
    {kTiles, VertexSetup::kTileValues, true},    // 20 "Depth peeling transparency"
};

uint32_t far_depth_bits(int mode) {
    return kRenderModes[mode].float_depth ? kFarDepthFloatBits : uint32_t(kFarDepthFixed);
}

int depth_words(int mode) {
    return mode == kModeWeighted ? 4 : 1;
}

RasterBand raster_band(RasterSplit split, int k, int workers, int width, int height) {
    if (split == RasterSplit::kRowBands) {
        LUMENORA_ASSERT(k >= 0 && k < workers && workers <= height, "a row band a worker");
        return {int16_t(k * height / workers), int16_t((k + 1) * height / workers), 0,
                int16_t(width)};
    }
    return {0, int16_t(height), 0, int16_t(width)};
}

int frame_workers(const Scene& scene) {
    return std::clamp(scene.raster_threads, 1, std::clamp(scene.render_height, 1, 256));
}

namespace {

// Raster vertex v of the setup, one at a time.
RasterVertex raster_vertex(const Scene& scene, VertexSetup setup, int v) {
    const Vec3 position = scene.view_vertices[size_t(v)];
    const Vec3 normal = scene.view_normals[size_t(v)];
    const ScreenVertex s = screen_vertex(position);
    RasterVertex r = {s.point, {0, 0, 0, s.depth}, {}};
    if (setup == VertexSetup::kShadeColours && scene.shade_map.data()) {
        const uint32_t texel = shade_lookup(scene.shade_map.data(), normal);
        r.colour_depth.blue = int16_t(texel & 0xFF);
        r.colour_depth.green = int16_t((texel >> 8) & 0xFF);
        r.colour_depth.red = int16_t((texel >> 16) & 0xFF);
    } else if (setup == VertexSetup::kSphereCoords) {
        r.sphere = sphere_coords(normal);
    } else if (setup == VertexSetup::kSpotLight) {
        r.colour_depth = spot_light_vertex(position, normal, scene.spot_light_position,
                                           scene.light_sources[0], s.depth);
    }
    return r;
}

// The map_position column and row of four normals, lane by lane the same
// operations.
void map_positions4(const Lanes3& n, I32x4& column, I32x4& row) {
    const F32x4 scale = splat4(255.0f), low = splat4(0.0f), high = splat4(511.0f);
    column = round4(min4(max4(n.x * scale + scale, low), high));
    row = round4(min4(max4(n.y * scale + scale, low), high));
}

// Four raster vertices from v on, each lane's point, blue and green, red and
// depth and sphere coordinates (16 bits a value) as the four lanes of one
// transposed group.
void store_raster_vertices4(I32x4 point, I32x4 blue_green, I32x4 red_depth, I32x4 sphere,
                            RasterVertex* out) {
    F32x4 a = as_float4(point), b = as_float4(blue_green), c = as_float4(red_depth),
          d = as_float4(sphere);
    transpose4(a, b, c, d);
    uint32_t* words = reinterpret_cast<uint32_t*>(out);
    store4(words, as_int4(a));
    store4(words + 4, as_int4(b));
    store4(words + 8, as_int4(c));
    store4(words + 12, as_int4(d));
}

// Raster vertices v .. v + 3, each the raster_vertex of its lane:
// screen_vertex and the lookups or the spot light lane by lane.
void raster_vertices4(const Scene& scene, VertexSetup setup, int v, const SpotLightLanes& spot,
                      RasterVertex* out) {
    const Lanes3 p = load_lanes3(&scene.view_vertices[size_t(v)]);
    const I32x4 depth = round4(p.z) & splat4(0xFFFF);
    const I32x4 point = screen_point_lanes4(p.x, p.y);
    I32x4 blue_green = splat4(0), red_depth = shift_left4(depth, 16), sphere = splat4(0);
    if (setup == VertexSetup::kSpotLight) {
        // c0, c1 and c2 are green, red and blue
        I32x4 c[3];
        spot_light_colours4(p, load_lanes3(&scene.view_normals[size_t(v)]), spot, c);
        const I32x4 low = splat4(0xFFFF);
        blue_green = (c[2] & low) | shift_left4(c[0], 16);
        red_depth = red_depth | (c[1] & low);
    } else if (setup == VertexSetup::kShadeColours || setup == VertexSetup::kSphereCoords) {
        I32x4 column, row;
        map_positions4(load_lanes3(&scene.view_normals[size_t(v)]), column, row);
        if (setup == VertexSetup::kSphereCoords) {
            sphere = column | shift_left4(row, 16);
        } else if (const uint32_t* map = scene.shade_map.data()) {
            alignas(16) int32_t index[4];
            store4(index, shift_left4(row, 9) + column);
            const I32x4 texel = set4(int32_t(map[index[0]]), int32_t(map[index[1]]),
                                     int32_t(map[index[2]]), int32_t(map[index[3]]));
            const I32x4 byte = splat4(0xFF);
            blue_green = (texel & byte) | shift_left4(shift_right4(texel, 8) & byte, 16);
            red_depth = red_depth | (shift_right4(texel, 16) & byte);
        }
    }
    store_raster_vertices4(point, blue_green, red_depth, sphere, out + v);
}

} // namespace

void build_raster_vertices(Scene& scene, VertexSetup setup, IndexRange range) {
    if (setup == VertexSetup::kNone) return;
    if (setup == VertexSetup::kTileValues) {
        build_tile_vertices(scene, range);
        return;
    }
    LUMENORA_ASSERT(range.begin >= 0 && range.begin <= range.end &&
                        size_t(range.end) <= scene.workspace.raster_vertices.capacity(),
                    "raster_vertices holds the range");
    RasterVertex* out = scene.workspace.raster_vertices.data();
    int v = range.begin;
    // read by the spot-light setup alone; made once a range, as the light's
    // values turned to float for every four vertices cost more than the lanes
    // save
    const SpotLightLanes spot = spot_light_lanes(scene.spot_light_position, scene.light_sources[0]);
    for (; v + 4 <= range.end; v += 4) raster_vertices4(scene, setup, v, spot, out);
    for (; v < range.end; ++v) out[v] = raster_vertex(scene, setup, v);
}

namespace {

// The row band of every view row: row y lies in the largest band b with
// b height / bands <= y.
void set_up_row_bands(std::vector<uint16_t>& row_bands, int bands, int height) {
    row_bands.resize(size_t(height));
    for (int y = 0; y < height; ++y)
        row_bands[size_t(y)] = uint16_t(((y + 1) * bands - 1) / height);
}

} // namespace

int band_count(const Scene& scene, int mode, int workers) {
    const int height = scene.render_height;
    if (workers > 1) return std::clamp(4 * workers, 1, std::max(height, 1));
    const bool mapped = mode >= kModeEnvironment && mode <= kModeBumpTexture;
    const long pixels = long(scene.render_width) * height;
    if (!mapped || long(scene.face_count) * kPixelsPerFaceForCacheBands > pixels) return 1;
    return std::max(height / kCacheBandRows, 1);
}

void prepare_band_bins(Scene& scene, int binners, int bands) {
    scene.workspace.band_faces.resize(size_t(binners * bands));
    set_up_row_bands(scene.workspace.row_bands, bands, scene.render_height);
}

void render_worker(const RasterContext& context, int k) {
    const RenderModeInfo& info = kRenderModes[context.mode];
    const RasterBand band =
        raster_band(info.split, k, context.bands, context.target.width, context.target.height);
    // the shadow mode's background overwrites most of its band: it clears the rest
    if (context.mode != kModeShadow)
        clear_view_part(context.target, band, context.clear, context.mode);
    switch (context.mode) {
    case kModeShadow:
        draw_shadow_band(context, k, band);
        draw_spot_light_faces(context, k, band);
        break;
    case kModeFlat:
        draw_flat_faces(context, k, band);
        break;
    case kModeGouraud:
        draw_gouraud_faces(context, k, band);
        break;
    case kModeEnvironment:
        draw_environment_faces(context, k, band);
        break;
    case kModeBump:
        draw_bump_faces(context, k, band);
        break;
    case kModeTexture:
        draw_texture_faces(context, k, band);
        break;
    case kModeGouraudTexture:
        draw_gouraud_texture_faces(context, k, band);
        break;
    case kModeDoubleTexture:
        draw_double_texture_faces(context, k, band);
        break;
    case kModeBumpTexture:
        draw_bump_texture_faces(context, k, band);
        break;
    case kModeShadedLine:
        draw_gouraud_edges(context, k, band);
        break;
    case kModeFlatFloat:
        draw_flat_float_faces(context, k, band);
        break;
    case kModeEnvironmentLine:
        draw_environment_edges(context, k, band);
        break;
    case kModeTexturedLine:
        draw_textured_edges(context, k, band);
        break;
    case kModeGreenLine:
        draw_green_edges(context, k, band);
        break;
    case kModeNodes:
        draw_nodes(context, k, band);
        break;
    default:
        LUMENORA_UNREACHABLE("modes 15 to 20 draw in run_tile_stage, not on row-band workers");
    }
}

namespace {

// Binning worker j's share of what the mode draws: the faces, the edges of the
// line modes or the vertices of the node mode.
void bin_mode_items(Scene& scene, int mode, int workers, int bands, int j) {
    BandBins& bins = scene.workspace.band_faces;
    if (mode == kModeNodes) {
        bin_by_rows(scene, bins, workers, bands, j, scene.vertex_count, node_rows(scene));
    } else if (mode >= kModeShadedLine && mode <= kModeGreenLine && mode != kModeFlatFloat) {
        bin_by_rows(scene, bins, workers, bands, j, line_edge_count(scene), edge_rows(scene));
    } else {
        bin_faces_by_rows(scene, bins, workers, bands, j, raster_row(scene));
    }
}

} // namespace

void run_raster_stage(Scene& scene, int mode, ViewClear clear, bool object_shadow) {
    LUMENORA_ASSERT(mode >= 0 && mode < kRenderModeCount, "a render mode is 0 to 20");
    if (kRenderModes[mode].split == RasterSplit::kTiles) {
        run_tile_stage(scene, mode, clear);
        return;
    }
    const int workers = frame_workers(scene);
    const int bands = band_count(scene, mode, workers);
    const RasterContext context = {scene,
                                   mode,
                                   workers,
                                   bands,
                                   {scene.frame_buffer.data(), scene.depth_buffer.data(),
                                    scene.render_width, scene.render_height},
                                   clear,
                                   object_shadow ? scene.shadow_mask.data() : nullptr};
    if (mode == kModeShadow) prepare_shadow_background(scene, context.target);
    if (bands > 1) {
        prepare_band_bins(scene, workers, bands);
        if (object_shadow) scene.workspace.shadow_band_faces.resize(size_t(workers * bands));
        scene.workspace.pool.run(workers, [&](int j) {
            bin_mode_items(scene, mode, workers, bands, j);
            if (object_shadow) bin_shadow_faces(scene, workers, bands, j);
        });
    }
    // each band goes to the first worker free for it; none is drawn twice
    std::atomic<int> next_band = 0;
    scene.workspace.pool.run(workers, [&](int) {
        for (int k; (k = next_band.fetch_add(1, std::memory_order_relaxed)) < bands;)
            render_worker(context, k);
    });
}
