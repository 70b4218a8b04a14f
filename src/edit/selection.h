#pragma once
// The vertices of the element being dragged.

#include <cstdint>

#include "core/scene.h"

// Writes into `indices` the vertex indices of the selected element of
// scene.edit_state (one for a vertex, three for a face, two for an edge), each
// vertex once, and returns how many. Returns 0 when no mesh element is selected, or when the
// element or one of its vertices lies beyond the current counts (an object replaced while its
// element was held).
int selected_vertices(const Scene& scene, uint32_t indices[3]);

// True while any selection is set.
bool has_selection(const EditState& edit);

// Clears every selection and both drag positions.
void clear_selection(EditState& edit);
