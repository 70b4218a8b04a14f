#pragma once
// Removal of the vertices no face uses.

#include "core/scene.h"

// Drops every vertex that none of the 3 face_count indices of faces names:
// the k-th vertex kept (in the old order) moves to vertices[k] and every face
// index naming it becomes k. Returns the new vertex count, which the caller
// stores in vertex_count; face_count and the other arrays are left alone. Every
// face index must be below vertex_count. Shows "Remove unused vertices .."
// while it runs and blanks the strip when done. If its working list cannot be
// had it shows "Memory fail." and returns vertex_count with nothing changed.
// Linear in vertices and face indices.
int32_t remove_unused_vertices(Scene& scene);
