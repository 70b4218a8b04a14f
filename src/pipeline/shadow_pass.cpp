#include "pipeline/shadow_pass.h"

#include <algorithm>
#include <cstddef>

#include "pipeline/raster_stage.h"
#include "raster/shadow_fill.h"
#include "raster/texture_triangle.h"
#include "shading/shadow_projection.h"

namespace {

// Room for every vertex's shadow point; shows "Memory fail." when it cannot
// be had, and the frame is then drawn without its shadow.
bool shadow_points_ready(Scene& scene) {
    return reserve_or_report(scene, scene.workspace.shadow_points, std::size_t(scene.vertex_count));
}

RasterTarget scene_target(Scene& scene) {
    return {scene.frame_buffer.data(), scene.depth_buffer.data(), scene.render_width,
            scene.render_height};
}

} // namespace

void draw_shadow_background(Scene& scene) {
    if (scene.texture_image.capacity() < std::size_t(kMapEntries)) return;
    const int16_t w = int16_t(scene.render_width), h = int16_t(scene.render_height);
    const int16_t z = kBackgroundDepth;
    const TextureCorner top_left = {pack_point(1, 1), z, pack_tex_coord(1, 1)};
    const TextureCorner top_right = {pack_point(w, 1), z, pack_tex_coord(1, 511)};
    const TextureCorner bottom_left = {pack_point(1, h), z, pack_tex_coord(511, 1)};
    const TextureCorner bottom_right = {pack_point(w, h), z, pack_tex_coord(511, 511)};
    const uint32_t* texture = scene.texture_image.data();
    const RasterTarget target = scene_target(scene);
    // the two triangles cover the whole view; each worker fills its own rows
    const int workers = frame_workers(scene);
    scene.workspace.pool.run(workers, [&](int k) {
        const RasterBand band = raster_band(RasterSplit::kRowBands, k, workers, w, h);
        fill_texture_triangle(top_left, top_right, bottom_left, band, texture, target);
        fill_texture_triangle(top_right, bottom_right, bottom_left, band, texture, target);
    });
}

void draw_object_shadow(Scene& scene) {
    const std::size_t pixels = std::size_t(scene.render_width) * std::size_t(scene.render_height);
    if (scene.shadow_mask.capacity() < pixels) return;
    std::fill_n(scene.shadow_mask.data(), pixels, uint8_t(0));
    const int vertices = scene.vertex_count;
    if (scene.faces.empty() || scene.view_vertices.capacity() < std::size_t(vertices)) return;
    if (!shadow_points_ready(scene)) return;
    // a vertex's shadow depends on the vertex alone: map each vertex once
    PackedPoint* points = scene.workspace.shadow_points.data();
    const Vec3* view = scene.view_vertices.data();
    const int workers = frame_workers(scene);
    scene.workspace.pool.run(workers, [&](int k) {
        const IndexRange r = split_range(vertices, workers, k);
        for (int v = r.begin; v < r.end; ++v)
            points[v] = shadow_point(view[v], scene.spot_light_position,
                                     scene.shadow_light_direction, scene.view_center);
    });
    // each worker darkens its own rows, from the faces whose shadows meet them;
    // the mask makes the order of no account
    prepare_band_bins(scene, workers, workers);
    scene.workspace.pool.run(workers, [&](int j) {
        bin_faces_by_rows(scene, workers, workers, j,
                          [&](uint32_t v) { return point_y(points[v]); });
    });
    const RasterTarget target = scene_target(scene);
    scene.workspace.pool.run(workers, [&](int k) {
        const RasterBand band =
            raster_band(RasterSplit::kRowBands, k, workers, target.width, target.height);
        for_each_binned_face(scene, workers, workers, k, [&](const Face& f) {
            draw_shadow_triangle_in_rows(points[f.a], points[f.b], points[f.c], band.top,
                                         band.bottom, target, scene.shadow_mask.data());
        });
    });
}

void draw_shadow_prepass(Scene& scene) {
    draw_shadow_background(scene);
    draw_object_shadow(scene);
}
