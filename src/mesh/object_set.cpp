/*
 * Swaps a newly allocated set of object arrays into the live scene. Allocation, the step that can
 * fail, happens wholly in `fresh`; installing then only exchanges buffers and counts, so no
 * element is copied and the old arrays leave with `fresh`.
 */
#include "mesh/object_set.h"

#include <algorithm>

bool allocate_object_set(const Scene& scene, int32_t vertex_count, int32_t face_count,
                         Scene& fresh) {
    fresh.host = scene.host;
    fresh.vertex_count = vertex_count;
    fresh.face_count = face_count;
    return allocate_scene_arrays(fresh, false);
}

void install_object_set(Scene& scene, Scene& fresh) {
    scene.vertex_count = fresh.vertex_count;
    scene.face_count = fresh.face_count;
    scene.edge_count = 0;
    scene.vertices.swap(fresh.vertices);
    scene.faces.swap(fresh.faces);
    scene.edges.swap(fresh.edges);
    scene.face_normals.swap(fresh.face_normals);
    scene.view_face_normals.swap(fresh.view_face_normals);
    scene.vertex_normals.swap(fresh.vertex_normals);
    scene.view_normals.swap(fresh.view_normals);
    scene.view_vertices.swap(fresh.view_vertices);
    scene.tex_coords.swap(fresh.tex_coords);
    // Needs the new vertex_count set above: 500 merged vertices against a new total of 300 become
    // 300.
    scene.merged_vertex_count = std::min(scene.merged_vertex_count, scene.vertex_count);
}
