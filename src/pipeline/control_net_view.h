#pragma once
// The view positions of the current Bezier patch set's control points, which
// the control-net overlay draws and the mouse drags.

#include "core/scene.h"

// Maps the current set's control points by view_matrix plus view_center (x, y)
// into bezier.view_points, one for each point, and moves the one held by
// selected_control_point by drag_now - drag_start in x and y. Before the
// first build the list is empty.
void place_bezier_points(Scene& scene);
