/*
 * Turns a left press, the moves after it and the release into a pick, a drag position and a drop.
 * Press, move and release share one conversion to view coordinates, and scene.edit_state carries
 * the held element between them. Pick and drop both test the pipe editor first, so it takes
 * precedence over mesh elements and Bezier points.
 */
#include "app/element_drag.h"

#include <algorithm>

#include "app/object_changes.h"
#include "edit/mesh_edit.h"
#include "edit/selection.h"
#include "geometry/bezier_object.h"
#include "mesh/tex_coords.h"

namespace {

bool long_pipe_edit(const App& app) {
    return app.panel.state(kLongPipe) == kLongPipeEdit;
}

// Client (101, 130) becomes view (100, 100).
ViewPosition press_view_point(int client_x, int client_y) {
    return {int16_t(client_x - 1), int16_t(client_y - kStripHeight)};
}

// The current patch set's surface built again from its control points.
void rebuild_bezier_surface(App& app) {
    Scene& s = app.scene;
    // A negative index means there is no current patch set to rebuild.
    if (s.bezier.current < 0) return;
    build_bezier_object(s, BezierSetId(s.bezier.current),
                        bezier_merge_tolerance(app.panel.state(kApproxTolerance)),
                        app.panel.state(kTexMapping));
}

void drop_bezier_point(App& app, ViewPosition at) {
    Scene& s = app.scene;
    // The drop and the rebuild share one recorded step, so undo takes back the moved point
    // together with its surface. A drop that returns false skips the rebuild.
    run_recorded(app, [&] {
        if (drop_control_point(s, at, s.edit_state.selected_control_point, bezier_points(s.bezier),
                               s.bezier.view_points))
            rebuild_bezier_surface(app);
    });
}

} // namespace

bool control_points_marked(const Panel& panel) {
    return panel.state(kBezierSurface) != kBezierOff && panel.is_on(kBezierEdit) &&
           panel.state(kEditMesh) == kEditMeshOff;
}

void pick_at_press(App& app, int client_x, int client_y) {
    Scene& s = app.scene;
    const int kind = app.panel.state(kEditMesh);
    const ViewPosition at = press_view_point(client_x, client_y);
    if (long_pipe_edit(app)) {
        if (kind == kEditMeshOff || kind == kEditMeshVertex) pick_element(s, kEditMeshVertex, at);
    } else if (kind != kEditMeshOff) {
        pick_element(s, kind, at);
    } else if (control_points_marked(app.panel)) {
        pick_control_point(s, at);
    }
}

void drag_held(App& app, int client_x, int client_y) {
    const InputState& in = app.input;
    const ViewPosition at = press_view_point(client_x, client_y);
    // Clamped as int before narrowing. std::clamp needs lower <= upper, so drag_upper must have
    // its start-up value by now; its initial 0 lies below drag_lower's 6.
    app.scene.edit_state.drag_now = {
        int16_t(std::clamp(int(at.x), in.drag_lower[0], in.drag_upper[0])),
        int16_t(std::clamp(int(at.y), in.drag_lower[1], in.drag_upper[1]))};
}

void drop_held(App& app, int client_x, int client_y) {
    Scene& s = app.scene;
    const ViewPosition at = press_view_point(client_x, client_y);
    if (long_pipe_edit(app)) {
        drop_control_point(s, at, s.edit_state.selected_vertex, pipe_control_points(s.pipe),
                           pipe_view_points(s.pipe));
    } else if (s.edit_state.selected_control_point != 0) {
        drop_bezier_point(app, at);
    } else {
        run_recorded(app, [&] { drop_element(s, at); });
    }
    // Skipped when tex_coords has no room reserved for the current number of vertices.
    if (s.tex_coords.capacity() >= size_t(s.vertex_count))
        compute_tex_coords(s, app.panel.state(kTexMapping));
}
