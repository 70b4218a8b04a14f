#pragma once
// Picking a mesh element under the mouse and dropping it where it was
// released. pick_buffer holds, for each view pixel, the pick id (element index
// + 1) of the marker drawn there in the last frame, 0 for none.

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
// merged_placement for a merged vertex), and is
// written to vertices; normals are left as they are. Nothing moves when the
// placement cannot be inverted. The selection is cleared either way. Returns
// true when vertices were written.
bool drop_element(Scene& scene, ViewPosition at);
