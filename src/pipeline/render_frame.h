#pragma once
// The render step of one frame.

#include "core/controls.h"
#include "core/scene.h"

// Clears frame_buffer (or blurs it while "mot. blur" is on) and fills
// depth_buffer with the mode's far value; builds rotation_matrix from the three
// counters and view_matrix from it and zoom_scale; transforms vertices into
// view_vertices and normals into view_normals (and face normals into
// view_face_normals while "Draw norm." shows "tri."); places them on the screen,
// the last merged_vertex_count by the placement values; then runs the raster
// stage of the mode. The parallel steps use frame_workers(scene) workers.
void render_frame(Scene& scene, const Panel& panel);

// The placement offset of the merged object: view_center plus twice the
// distance of merge_position from (200, 200, 200), in x, y and depth. The
// position is read as the signed value it is.
Vec3 merge_offset(const Scene& scene);
