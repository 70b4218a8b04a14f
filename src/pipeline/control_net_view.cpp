/*
 * Rewrites the view positions from the control points on each call, so the drag offset, added to
 * the view copy alone, never adds up.
 */
#include "pipeline/control_net_view.h"

#include "core/vector_ops.h"

void place_bezier_points(Scene& scene) {
    const std::span<Vec3> points = bezier_points(scene.bezier);
    std::vector<Vec3>& view = scene.bezier.view_points;
    view.resize(points.size());
    transform_points(points.data(), view.data(), points.size(), scene.view_matrix);
    for (Vec3& p : view) {
        p.x += float(scene.view_center[0]);
        p.y += float(scene.view_center[1]);
    }
    const EditState& edit = scene.edit_state;
    // Selection numbers start at 1; one beyond the list is ignored, as is any while it is empty.
    if (edit.selected_control_point == 0 || edit.selected_control_point > view.size()) return;
    Vec3& held = view[edit.selected_control_point - 1];
    held.x += float(edit.drag_now.x - edit.drag_start.x);
    held.y += float(edit.drag_now.y - edit.drag_start.y);
}
