#include "pipeline/shadow_pass.h"

#include <algorithm>
#include <cstddef>

#include "raster/shadow_fill.h"
#include "raster/texture_triangle.h"
#include "shading/shadow_projection.h"

namespace {

// The screen row of vertex v's shadow.
auto shadow_row(const Scene& scene) {
    return [points = scene.workspace.shadow_points.data()](uint32_t v) {
        return int(point_y(points[v]));
    };
}

} // namespace

void draw_shadow_background(const Scene& scene, RasterBand band, const RasterTarget& target) {
    if (scene.texture_image.capacity() < std::size_t(kMapEntries)) return;
    const int16_t w = int16_t(target.width), h = int16_t(target.height);
    const int16_t z = kBackgroundDepth;
    const TextureCorner top_left = {pack_point(1, 1), z, pack_tex_coord(1, 1)};
    const TextureCorner top_right = {pack_point(w, 1), z, pack_tex_coord(1, 511)};
    const TextureCorner bottom_left = {pack_point(1, h), z, pack_tex_coord(511, 1)};
    const TextureCorner bottom_right = {pack_point(w, h), z, pack_tex_coord(511, 511)};
    const uint32_t* texture = scene.texture_image.data();
    fill_texture_triangle(top_left, top_right, bottom_left, band, texture, target);
    fill_texture_triangle(top_right, bottom_right, bottom_left, band, texture, target);
}

bool prepare_object_shadow(Scene& scene) {
    const std::size_t pixels = std::size_t(scene.render_width) * std::size_t(scene.render_height);
    if (scene.shadow_mask.capacity() < pixels || scene.face_count <= 0) return false;
    return reserve_or_report(scene, scene.workspace.shadow_points, std::size_t(scene.vertex_count));
}

void map_shadow_points(Scene& scene, IndexRange range) {
    PackedPoint* points = scene.workspace.shadow_points.data();
    const Vec3* view = scene.view_vertices.data();
    for (int v = range.begin; v < range.end; ++v)
        points[v] = shadow_point(view[v], scene.spot_light_position, scene.shadow_light_direction,
                                 scene.view_center);
}

void bin_shadow_faces(Scene& scene, int binners, int bands, int j) {
    bin_faces_by_rows(scene, scene.workspace.shadow_band_faces, binners, bands, j,
                      shadow_row(scene));
}

void draw_object_shadow(const RasterContext& context, int k, RasterBand band) {
    const Scene& scene = context.scene;
    const RasterTarget& target = context.target;
    uint8_t* mask = context.shadow_mask;
    std::fill(mask + std::size_t(band.top) * std::size_t(target.width),
              mask + std::size_t(band.bottom) * std::size_t(target.width), uint8_t(0));
    const PackedPoint* points = scene.workspace.shadow_points.data();
    const Face* faces = scene.faces.data();
    for_each_band_item(context, scene.workspace.shadow_band_faces, k, scene.face_count,
                       face_rows(scene, shadow_row(scene)), [&](uint32_t i) {
                           const Face& f = faces[i];
                           draw_shadow_triangle_in_rows(points[f.a], points[f.b], points[f.c],
                                                        band.top, band.bottom, target, mask);
                       });
}
