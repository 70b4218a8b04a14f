#pragma once
// The render step of one frame.

#include "core/controls.h"
#include "core/scene.h"
#include "core/view_placement.h"

// Clears frame_buffer (or blurs it while "mot. blur" is on) and fills
// depth_buffer with the mode's far value; builds rotation_matrix from the three
// counters and view_matrix from it and zoom_scale; transforms vertices into
// view_vertices and normals into view_normals (and face normals into
// view_face_normals while "Draw norm." shows "tri.", and while "bezier sr." is
// not "off" the control points by place_bezier_points); moves the element being
// dragged by the drag preview; places them on the screen, the last
// merged_vertex_count by merged_placement, the others by own_placement; then
// runs the raster stage of the mode. view_matrix stays the own vertices'
// matrix. The parallel steps use frame_workers(scene) workers.
void render_frame(Scene& scene, const Panel& panel);
