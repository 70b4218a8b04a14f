/*
 * Turns the pick ids in EditState into vertex indices that can index the scene's arrays directly.
 * Ids count from 1, so each is lowered by one and tested against its element array before that
 * array is read. A vertex takes precedence over a face, and a face over an edge; the resulting
 * indices then pass through one shared check.
 */
#include "edit/selection.h"

namespace {

// Comparing in 64 bits keeps a large unsigned index from turning negative, and a negative count
// admits no vertex.
bool vertex_exists(const Scene& scene, uint32_t i) {
    return int64_t(i) < int64_t(scene.vertex_count) && i < scene.view_vertices.capacity() &&
           i < scene.vertices.capacity();
}

// The count of distinct indices, moved to the front, or 0 unless every index
// names a vertex of the object. A degenerate face or edge names a vertex twice;
// it moves once.
int checked(const Scene& scene, uint32_t indices[3], int count) {
    int distinct = 0;
    for (int k = 0; k < count; ++k) {
        if (!vertex_exists(scene, indices[k])) return 0;
        bool seen = false;
        for (int j = 0; j < distinct; ++j) seen |= indices[j] == indices[k];
        // Compacting in place works because distinct never exceeds k: 5, 7, 5 becomes 5, 7 with a
        // count of 2.
        if (!seen) indices[distinct++] = indices[k];
    }
    return distinct;
}

} // namespace

int selected_vertices(const Scene& scene, uint32_t indices[3]) {
    const EditState& edit = scene.edit_state;
    if (edit.selected_vertex != 0) {
        indices[0] = edit.selected_vertex - 1;
        return checked(scene, indices, 1);
    }
    if (edit.selected_face != 0) {
        const uint32_t f = edit.selected_face - 1;
        if (int64_t(f) >= int64_t(scene.face_count) || f >= scene.faces.capacity()) return 0;
        const Face& face = scene.faces[f];
        indices[0] = face.a;
        indices[1] = face.b;
        indices[2] = face.c;
        return checked(scene, indices, 3);
    }
    if (edit.selected_edge != 0) {
        const uint32_t e = edit.selected_edge - 1;
        if (int64_t(e) >= int64_t(scene.edge_count) || e >= scene.edges.capacity()) return 0;
        indices[0] = scene.edges[e].a;
        indices[1] = scene.edges[e].b;
        return checked(scene, indices, 2);
    }
    return 0;
}

bool has_selection(const EditState& edit) {
    return edit.selected_vertex != 0 || edit.selected_face != 0 || edit.selected_edge != 0 ||
           edit.selected_control_point != 0;
}

void clear_selection(EditState& edit) {
    edit = EditState{};
}
