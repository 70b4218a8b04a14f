#pragma once
// The drag preview: the element being dragged follows the mouse.

#include "core/scene.h"

// Adds drag_now - drag_start to x and y of the view_vertices of the selected
// element (selected_vertices), after the transform and before the placement
// on the screen; depth is left alone. Does nothing without a selection.
void apply_drag_preview(Scene& scene);
