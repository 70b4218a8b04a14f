#include "mesh/prepare_object.h"

#include "mesh/edge_list.h"
#include "mesh/normals.h"
#include "mesh/tex_coords.h"
#include "mesh/unit_box.h"

namespace {

// True when every array preparation writes or reads holds the current counts
// (an earlier "Memory fail." may have left one missing).
bool arrays_hold_object(const Scene& scene) {
    const size_t v = size_t(scene.vertex_count);
    const size_t f = size_t(scene.face_count);
    return scene.vertex_count >= 0 && scene.face_count >= 0 && scene.vertices.capacity() >= v &&
           scene.faces.capacity() >= f && scene.face_normals.capacity() >= f &&
           scene.vertex_normals.capacity() >= v;
}

} // namespace

void prepare_object(Scene& scene, int mapping, bool skip_edges) {
    if (!arrays_hold_object(scene)) return;
    normalize_to_unit_box(scene.vertices.data(), scene.vertex_count);
    compute_normals(scene);
    if (scene.tex_coords.capacity() >= size_t(scene.vertex_count)) {
        compute_tex_coords(scene, mapping);
    }
    if (!skip_edges) build_edge_list(scene);
}
