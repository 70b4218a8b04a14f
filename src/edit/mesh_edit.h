#pragma once
// Picking a mesh element or a control point under the mouse and dropping it
// where it was released. pick_buffer holds, for each view pixel, the pick id (element index
// + 1) of the marker drawn there in the last frame, 0 for none.

#include <span>

#include "core/controls.h"
#include "core/scene.h"

// The pick id under a view position; 0 outside the view.
uint32_t pick_id_at(const Scene& scene, ViewPosition at);

// A press at a view position: the id under it, if not 0, becomes the
// selection of `kind` (kEditMeshOff selects nothing) and both drag positions
// become `at`. Returns true when an element was picked.
bool pick_element(Scene& scene, int kind, ViewPosition at);

// A release at a view position while a selection is set: unless the id under
// it is 0, each vertex of the selected element goes from its view position as
// last drawn (drag preview included) back into model space through the exact
// inverse of the placement it was drawn with (own_placement, or
// merged_placement for a merged vertex), and is written to vertices; normals are left as they are.
// Nothing moves when the placement cannot be inverted. The selection is cleared either way. Returns
// true when vertices were written.
bool drop_element(Scene& scene, ViewPosition at);

// A press at a view position while the Bezier control points are marked: the
// id under it, if not 0, becomes selected_control_point and both drag
// positions become `at`. Returns true when a point was picked.
bool pick_control_point(Scene& scene, ViewPosition at);

// A release at a view position while control point id - 1 is held (the long
// pipe's or the Bezier set's): unless the id under it is 0, view[id - 1], as
// last drawn with the drag, goes back through the exact inverse of
// own_placement into model[id - 1]. An id beyond either span, or a placement
// without inverse, moves nothing. The selection is cleared either way.
// Returns true when the point was written.
bool drop_control_point(Scene& scene, ViewPosition at, uint32_t id, std::span<Vec3> model,
                        std::span<const Vec3> view);
