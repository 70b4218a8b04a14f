/*
 * Picks the overlays to draw from the panel's states, once the buffers are known to be large
 * enough. The checks compare capacities with the current sizes, so a view or object that has
 * outgrown its arrays is skipped instead of drawn past their end. The control net and the edit
 * markers both clear pick_buffer, so only the ids of the later one remain.
 */
#include "pipeline/frame_overlays.h"

#include "shading/edit_markers.h"
#include "shading/normal_overlay.h"
#include "shading/overlay_marker.h"
#include "shading/patch_overlay.h"

namespace {

// A 10 x 10 view asks for 100 pixels in each buffer and 26 handle_mask entries, the + 1 covering
// the remainder of the division.
bool view_buffers_ready(const Scene& scene) {
    const size_t pixels = size_t(scene.render_width) * size_t(scene.render_height);
    return scene.render_width > 0 && scene.render_height > 0 &&
           scene.frame_buffer.capacity() >= pixels && scene.pick_buffer.capacity() >= pixels &&
           scene.handle_mask.capacity() >= pixels / 4 + 1;
}

// True when the view arrays hold every vertex, face and edge of the counts.
bool view_arrays_ready(const Scene& scene) {
    // A negative count is taken as 0; the cast alone would turn it into a huge size.
    const size_t v = size_t(std::max(scene.vertex_count, 0));
    const size_t f = size_t(std::max(scene.face_count, 0));
    const size_t e = size_t(std::max(scene.edge_count, 0));
    return scene.view_vertices.capacity() >= v && scene.view_normals.capacity() >= v &&
           scene.faces.capacity() >= f && scene.view_face_normals.capacity() >= f &&
           scene.edges.capacity() >= e;
}

// The current patch set's net and its control points with their pick ids.
void draw_control_net(Scene& scene) {
    clear_pick_buffer(scene);
    const auto patches = bezier_patches(scene.bezier);
    const std::span<const Vec3> view = scene.bezier.view_points;
    for (const auto& patch : patches) draw_patch_net(scene, patch, view);
    draw_patch_points(scene, patches, view);
}

} // namespace

void draw_frame_overlays(Scene& scene, const Panel& panel, TexAreaCorners tex_area) {
    if (!view_buffers_ready(scene)) return;
    // Arrays that are too small hold back the normals alone; the net and the area are still drawn.
    if (view_arrays_ready(scene)) {
        if (panel.state(kDrawNormals) == kDrawNormalsTriangles) draw_face_normals(scene);
        if (panel.state(kDrawNormals) == kDrawNormalsVertices) draw_vertex_normals(scene);
    }
    if (panel.state(kBezierSurface) != kBezierOff && panel.is_on(kBezierEdit))
        draw_control_net(scene);
    if (panel.is_on(kSetTexArea)) draw_tex_area(scene, tex_area);
}

void draw_edit_overlay(Scene& scene, const Panel& panel) {
    const int kind = panel.state(kEditMesh);
    if (kind == kEditMeshOff || !view_buffers_ready(scene) || !view_arrays_ready(scene)) return;
    draw_edit_markers(scene, kind);
}
