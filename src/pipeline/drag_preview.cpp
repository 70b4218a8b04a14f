/*
 * Shifts the selected view vertices by the whole drag so far, so it must run once after each fresh
 * transform, or the offsets add up.
 */
#include "pipeline/drag_preview.h"

#include "edit/selection.h"

void apply_drag_preview(Scene& scene) {
    uint32_t indices[3];
    const int count = selected_vertices(scene, indices);
    const EditState& edit = scene.edit_state;
    const float dx = float(edit.drag_now.x - edit.drag_start.x);
    const float dy = float(edit.drag_now.y - edit.drag_start.y);
    for (int k = 0; k < count; ++k) {
        Vec3& v = scene.view_vertices[indices[k]];
        v.x += dx;
        v.y += dy;
    }
}
