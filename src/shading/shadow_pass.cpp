/*
 * Prepares the frame for the shadow mode: a textured background fills the view, then each face is
 * projected from the spot light and drawn as a shadow triangle. Both steps write through one
 * target that refers to the scene's own colour and depth buffers. The shadow step also hands a
 * per-pixel mask, zeroed at its start, to every triangle of the object.
 */
#include "shading/shadow_pass.h"

#include <algorithm>
#include <cstddef>

#include "raster/texture_fill.h"
#include "shading/shadow_fill.h"
#include "shading/shadow_projection.h"

namespace {

// Holds pointers, not copies, so it is valid only while those buffers keep their storage.
RasterTarget scene_target(Scene& scene) {
    return {scene.frame_buffer.data(), scene.depth_buffer.data(), scene.render_width,
            scene.render_height};
}

} // namespace

void draw_shadow_background(Scene& scene) {
    const int16_t w = int16_t(scene.render_width), h = int16_t(scene.render_height);
    const RasterBand whole{0, h, 0, w};
    const int16_t z = kBackgroundDepth;
    const uint32_t* texture = scene.texture_image.data();
    // The two triangles share the diagonal from (w, 1) to (1, h) with equal texture coordinates at
    // both ends, so the picture continues across it. The first coordinate grows down the screen
    // and the second grows to the right.
    fill_texture_triangle(pack_point(1, 1), pack_point(w, 1), pack_point(1, h),
                          pack_tex_coord(1, 1), pack_tex_coord(1, 511), pack_tex_coord(511, 1), z,
                          z, z, whole, texture, scene_target(scene));
    fill_texture_triangle(pack_point(w, 1), pack_point(w, h), pack_point(1, h),
                          pack_tex_coord(1, 511), pack_tex_coord(511, 511), pack_tex_coord(511, 1),
                          z, z, z, whole, texture, scene_target(scene));
}

void draw_object_shadow(Scene& scene) {
    // Cleared before the early return, so a scene without geometry does not keep the previous
    // mask.
    std::fill_n(scene.shadow_mask.data(),
                std::size_t(scene.render_width) * std::size_t(scene.render_height), uint8_t(0));
    if (scene.faces.empty() || scene.view_vertices.empty()) return;
    const RasterTarget target = scene_target(scene);
    const Vec3* view = scene.view_vertices.data();
    for (int32_t i = 0; i < scene.face_count; ++i) {
        const Face& f = scene.faces[std::size_t(i)];
        PackedPoint p[3];
        const uint32_t corner[3] = {f.a, f.b, f.c};
        // Each corner is projected separately, so a vertex shared by several faces is computed
        // again for each.
        for (int k = 0; k < 3; ++k)
            p[k] = shadow_point(view[corner[k]], scene.spot_light_position,
                                scene.shadow_light_direction, scene.view_center);
        draw_shadow_triangle(p[0], p[1], p[2], target, scene.shadow_mask.data());
    }
}

void draw_shadow_prepass(Scene& scene) {
    draw_shadow_background(scene);
    draw_object_shadow(scene);
}
