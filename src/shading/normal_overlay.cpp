/*
 * Draws face and vertex normals as fixed-scale line segments into the frame buffer. Both paths
 * build two view-space ends and share one routine that rounds, tests and draws them. Depth is
 * neither read nor written.
 */
#include "shading/normal_overlay.h"

#include "core/vector_ops.h"
#include "raster/draw_primitives.h"
#include "shading/overlay_marker.h"

namespace {

// For a width of 640, x may be 5 to 636.
bool in_normal_range(const Scene& scene, MarkerPoint p) {
    return p.x > 4 && p.x <= scene.render_width - 4 && p.y > 4 && p.y <= scene.render_height - 4;
}

// The line between two view positions, when both ends keep the margin.
void draw_normal(Scene& scene, Vec3 from, Vec3 to) {
    const MarkerPoint a = round_view_point(from.x, from.y);
    const MarkerPoint b = round_view_point(to.x, to.y);
    if (!in_normal_range(scene, a) || !in_normal_range(scene, b)) return;
    draw_line({scene.frame_buffer.data(), scene.render_width}, a.x, a.y, b.x, b.y, kNormalColour);
}

} // namespace

void draw_face_normals(Scene& scene) {
    for_each_face_centroid(scene, [&](int32_t f, Vec3 c) {
        // A unit normal (0.6, 0, -0.8) spans 18 pixels across; its z part does not show.
        draw_normal(scene, c, c + scene.view_face_normals[size_t(f)] * kNormalLength);
    });
}

void draw_vertex_normals(Scene& scene) {
    for (int32_t i = 0; i < scene.vertex_count; ++i) {
        const Vec3 p = scene.view_vertices[size_t(i)];
        draw_normal(scene, p + scene.view_normals[size_t(i)] * kNormalLength, p);
    }
}
