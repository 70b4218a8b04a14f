#pragma once
// How the frame puts a model point on the screen: view = model x matrix +
// offset (row vector times the matrix, as transform_points does). The object's
// own vertices and the vertices merged in with M have a placement each.

#include "core/scene.h"

struct ViewPlacement {
    float matrix[3][3];
    Vec3 offset; // screen pixels in x and y, depth units in z
};

// The placement offset of the merged object: view_center plus twice the
// distance of merge_position from (200, 200, 200), in x, y and depth. The
// position is read as the signed value it is.
Vec3 merge_offset(const Scene& scene);

// The object's own vertices: view_matrix, offset (view_center x, y, 0).
ViewPlacement own_placement(const Scene& scene);

// The merged vertices: view_matrix times merge_scale / 200, merge_offset.
ViewPlacement merged_placement(const Scene& scene);

// True when vertex i is drawn with merged_placement: one of the last
// merged_vertex_count vertices (never more than vertex_count).
bool is_merged_vertex(const Scene& scene, uint32_t i);
