#pragma once
// The long pipe's editor view, drawn in place of the object while "Long pipe"
// shows "edit".

#include "core/geometry_state.h"
#include "core/scene.h"

// A control point being dragged: its index (-1 for none) and the mouse's
// offset in view pixels since the drag began.
struct PipeDrag {
    int index = -1;
    int dx = 0, dy = 0;
};

// One editor frame. Builds rotation_matrix from the three angle counters and
// view_matrix from it and zoom_scale; maps the N control points by view_matrix
// plus view_center into pipe_view_points, the dragged one moved by the drag
// offset in x and y; evaluates the curve of `kind` with pipe_samples into
// PipeCurveBuffer and records it in the pipe state (count, samples, kind).
// Then draws into the FrameBuffer, cleared to black: each curve point inside
// the view as one white pixel, the control polygon in green (a line only where
// both ends lie inside the view), and each control point whose rounded
// position lies 4 pixels or more inside the view as a 6 x 6 yellow square over
// x - 3 .. x + 2, y - 3 .. y + 2, whose pixels in the cleared PickBuffer get the
// id i + 1. The object's arrays and counts are not touched.
void draw_pipe_editor(Scene& scene, PipeCurveKind kind, const PipeDrag& drag);
