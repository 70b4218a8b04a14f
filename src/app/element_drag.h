#pragma once
// Dragging with the left button what the view marks: the mesh's vertices,
// faces or edges ("edit mesh."), the long pipe's control points in its editor,
// and the control points of the current Bezier patch set ("b.der.edit").

#include "app/app.h"

// True while the Bezier control points are marked: "bezier sr." is not "off"
// and "b.der.edit" shows "on", and "edit mesh." is "off" (its markers would
// take their place in pick_buffer).
bool control_points_marked(const Panel& panel);

// A left press at a client position inside the view: in the pipe editor its
// control point ("edit mesh." on "off" or "vert"; the face and edge kinds pick
// nothing there), else the mesh element of the "edit mesh." kind, else a
// Bezier control point while they are marked.
void pick_at_press(App& app, int client_x, int client_y);

// A mouse move while something is held: drag_now follows, kept inside the
// drag limits. Drag steps and the release take the view point of a press,
// client position minus (1, 30), so the element moves as far as the mouse.
void drag_held(App& app, int client_x, int client_y);

// The left button's release while something is held: the drop at the
// unlimited view point, then compute_tex_coords. A mesh drop, and a Bezier
// control-point drop with the surface rebuilt from the moved point, are
// recorded for undo; a pipe control point is no part of the object.
void drop_held(App& app, int client_x, int client_y);
