#pragma once
// The passes the shadow mode draws before its object: the textured
// background and the object's shadow.

#include "core/scene.h"

// Screen depth of the background at every corner (24.8 in the depth_buffer:
// 1,408,000), behind every object pixel.
inline constexpr int16_t kBackgroundDepth = 5500;

// Two texture_image triangles over the whole view at depth 5500: corners (1, 1),
// (W, 1), (1, H) with (s, t) = (1, 1), (1, 511), (511, 1), and (W, 1), (W, H),
// (1, H) with (1, 511), (511, 511), (511, 1). They cover rows 1 .. H - 1 and
// columns 1 .. W - 1; the texture's rows run across the screen. The rows are
// shared among the frame's workers.
void draw_shadow_background(Scene& scene);

// Clears the shadow_mask and darkens the frame_buffer under every face mapped
// onto the shadow plane. Reads view_vertices before view_center is added. The
// vertices, then the rows, are shared among the frame's workers.
void draw_object_shadow(Scene& scene);

// The pre-pass of a shadow-mode frame, after the transform and before
// view_center is added: the background, then the shadow.
void draw_shadow_prepass(Scene& scene);
