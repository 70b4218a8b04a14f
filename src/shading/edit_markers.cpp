/*
 * Marks every vertex, face or edge of the mesh, as the kind asks, with a square the mouse can
 * pick. A view position is rounded, tested against the borders, then painted into the frame and
 * pick buffers together. Later elements paint over earlier ones, so the last one owns a shared
 * pixel.
 */
#include "shading/edit_markers.h"

#include "core/vector_ops.h"
#include "shading/overlay_marker.h"

namespace {

void mark(Scene& scene, Vec3 at, int margin, uint32_t id) {
    const MarkerPoint p = round_view_point(at.x, at.y);
    if (marker_in_view(scene, p.x, p.y, margin)) draw_pick_marker(scene, p.x, p.y, id);
}

void mark_vertices(Scene& scene) {
    // Ids start at 1 because 0 is what the cleared pick buffer holds.
    for (int32_t i = 0; i < scene.vertex_count; ++i)
        mark(scene, scene.view_vertices[size_t(i)], kMarkerMargin, uint32_t(i) + 1);
}

void mark_faces(Scene& scene) {
    for_each_face_centroid(scene, [&](int32_t f, Vec3 centroid) {
        mark(scene, centroid, kMarkerMargin, uint32_t(f) + 1);
    });
}

void mark_edges(Scene& scene) {
    const Vec3* view = scene.view_vertices.data();
    const uint32_t v = uint32_t(scene.vertex_count);
    for (int32_t e = 0; e < scene.edge_count; ++e) {
        const Edge& edge = scene.edges[size_t(e)];
        if (edge.a >= v || edge.b >= v) continue;
        // Ends at x = 10 and x = 13 give 11.5, which rounds to 12.
        mark(scene, (view[edge.a] + view[edge.b]) * 0.5f, kWideMarkerMargin, uint32_t(e) + 1);
    }
}

} // namespace

void draw_edit_markers(Scene& scene, int kind) {
    clear_pick_buffer(scene);
    if (kind == kEditMeshVertex) mark_vertices(scene);
    if (kind == kEditMeshFace) mark_faces(scene);
    if (kind == kEditMeshEdge) mark_edges(scene);
}
