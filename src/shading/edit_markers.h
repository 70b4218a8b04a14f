#pragma once
// The markers of the mesh elements while "edit mesh." is on.

#include "core/controls.h"
#include "core/scene.h"

// Clears pick_buffer, then draws one marker with pick id i + 1 for element i of
// `kind` (an "edit mesh." state) over frame_buffer, at its rounded view position:
//   kEditMeshVertex: view_vertices[i], when 4 < x < W - 4 and 4 < y < H - 4;
//   kEditMeshFace: the mean of the face's three view_vertices, the same range;
//   kEditMeshEdge: the midpoint of the edge's two view_vertices, 5 < x, 5 < y.
// Reads faces, edges and view_vertices of the current counts; an element with
// a vertex beyond vertex_count gets no marker. kEditMeshOff only clears.
void draw_edit_markers(Scene& scene, int kind);
