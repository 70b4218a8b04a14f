#include "edit/mesh_edit.h"

#include "core/matrix_inverse.h"
#include "core/vector_ops.h"
#include "core/view_placement.h"
#include "edit/selection.h"

namespace {

// A placement with its matrix inverted, if it has an inverse.
struct InversePlacement {
    ViewPlacement placement;
    bool valid;
};

InversePlacement invert_placement(ViewPlacement p) {
    const bool valid = invert_matrix3(p.matrix, p.matrix);
    return {p, valid};
}

} // namespace

uint32_t pick_id_at(const Scene& scene, ViewPosition at) {
    if (at.x < 0 || at.y < 0 || at.x >= scene.render_width || at.y >= scene.render_height) return 0;
    const size_t p = size_t(at.y) * size_t(scene.render_width) + size_t(at.x);
    return p < scene.pick_buffer.capacity() ? scene.pick_buffer[p] : 0;
}

bool pick_element(Scene& scene, int kind, ViewPosition at) {
    const uint32_t id = pick_id_at(scene, at);
    if (id == 0 || kind == kEditMeshOff) return false;
    EditState& edit = scene.edit_state;
    clear_selection(edit);
    if (kind == kEditMeshVertex) edit.selected_vertex = id;
    if (kind == kEditMeshFace) edit.selected_face = id;
    if (kind == kEditMeshEdge) edit.selected_edge = id;
    edit.drag_start = at;
    edit.drag_now = at;
    return true;
}

bool drop_element(Scene& scene, ViewPosition at) {
    uint32_t indices[3];
    const int count = pick_id_at(scene, at) != 0 ? selected_vertices(scene, indices) : 0;
    clear_selection(scene.edit_state);
    const InversePlacement own = invert_placement(own_placement(scene));
    const InversePlacement merged = invert_placement(merged_placement(scene));
    const auto back_of = [&](uint32_t i) -> const InversePlacement& {
        return is_merged_vertex(scene, i) ? merged : own;
    };
    for (int k = 0; k < count; ++k)
        if (!back_of(indices[k]).valid) return false;
    for (int k = 0; k < count; ++k) {
        const uint32_t i = indices[k];
        const ViewPlacement& back = back_of(i).placement;
        const Vec3 centred = scene.view_vertices[i] - back.offset;
        transform_points(&centred, &scene.vertices[i], 1, back.matrix);
    }
    return count > 0;
}
