/*
 * Selects mesh elements and control points through the ids in the pick buffer, and on a drop
 * writes the moved view positions back to the model. A pick records the id and the drag's start; a
 * drop clears the selection whether or not it moves anything. The way back undoes view = model x
 * matrix + offset: subtract the offset, then multiply by the inverse matrix.
 */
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

// Works on its own copy of the placement. The matrix is meant for use only when `valid` is true.
InversePlacement invert_placement(ViewPlacement p) {
    const bool valid = invert_matrix3(p.matrix, p.matrix);
    return {p, valid};
}

// The id under `at` becomes the selection named by `field`, unless it is 0.
bool pick_into(Scene& scene, uint32_t EditState::*field, ViewPosition at) {
    // Looked up before anything changes, so a miss keeps the present selection.
    const uint32_t id = pick_id_at(scene, at);
    if (id == 0) return false;
    EditState& edit = scene.edit_state;
    clear_selection(edit);
    edit.*field = id;
    edit.drag_start = at;
    edit.drag_now = at;
    return true;
}

} // namespace

uint32_t pick_id_at(const Scene& scene, ViewPosition at) {
    if (at.x < 0 || at.y < 0 || at.x >= scene.render_width || at.y >= scene.render_height) return 0;
    // Rows lie one after another; both factors are widened first so that the product is not formed
    // in int.
    const size_t p = size_t(at.y) * size_t(scene.render_width) + size_t(at.x);
    return p < scene.pick_buffer.capacity() ? scene.pick_buffer[p] : 0;
}

bool pick_element(Scene& scene, int kind, ViewPosition at) {
    switch (kind) {
    case kEditMeshVertex:
        return pick_into(scene, &EditState::selected_vertex, at);
    case kEditMeshFace:
        return pick_into(scene, &EditState::selected_face, at);
    case kEditMeshEdge:
        return pick_into(scene, &EditState::selected_edge, at);
    default:
        return false;
    }
}

bool pick_control_point(Scene& scene, ViewPosition at) {
    return pick_into(scene, &EditState::selected_control_point, at);
}

bool drop_element(Scene& scene, ViewPosition at) {
    uint32_t indices[3];
    // The indices are collected before clear_selection below; a drop where the pick id is 0 moves
    // nothing.
    const int count = pick_id_at(scene, at) != 0 ? selected_vertices(scene, indices) : 0;
    clear_selection(scene.edit_state);
    const InversePlacement own = invert_placement(own_placement(scene));
    const InversePlacement merged = invert_placement(merged_placement(scene));
    const auto back_of = [&](uint32_t i) -> const InversePlacement& {
        return is_merged_vertex(scene, i) ? merged : own;
    };
    // Every vertex is checked before the first is written, so a drop moves all of them or none.
    // One element may have both own and merged vertices.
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

bool drop_control_point(Scene& scene, ViewPosition at, uint32_t id, std::span<Vec3> model,
                        std::span<const Vec3> view) {
    const bool over_marker = pick_id_at(scene, at) != 0;
    clear_selection(scene.edit_state);
    // Ids count from 1, with 0 for none, so id may equal the size of a span and the element is id
    // - 1.
    if (!over_marker || id == 0 || id > model.size() || id > view.size()) return false;
    const InversePlacement back = invert_placement(own_placement(scene));
    if (!back.valid) return false;
    const Vec3 centred = view[id - 1] - back.placement.offset;
    transform_points(&centred, &model[id - 1], 1, back.placement.matrix);
    return true;
}
