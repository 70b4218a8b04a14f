#pragma once
// The overlays drawn over a finished frame, flat and without depth.

#include "core/controls.h"
#include "core/scene.h"
#include "shading/tex_area_overlay.h"

// After render_frame: the face normals while "Draw norm." shows "tri.", the
// vertex normals while it shows "vert", the control net of the current Bezier
// patch set with its control points (pick_buffer cleared first) while
// "bezier sr." is not "off" and "b.der.edit" shows "on", and the texture area
// while "set t.area" shows "on". Does nothing while the pixel buffers or the view
// arrays do not hold the view and the object.
void draw_frame_overlays(Scene& scene, const Panel& panel, TexAreaCorners tex_area);

// While "edit mesh." is not "off": clears pick_buffer and marks the elements of
// its kind (draw_edit_markers). Does nothing while the pixel buffers or the
// view arrays do not hold the view and the object.
void draw_edit_overlay(Scene& scene, const Panel& panel);
