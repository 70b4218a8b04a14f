#pragma once
// Shaded lines: one edge drawn with its colour interpolated between the end
// points' colours, no depth.

#include "core/raster_types.h"
#include "core/simd.h"

// Draws the line between pixels (x1, y1) and (x2, y2) into target.frame. The
// colours are four float lanes: blue, green, red in 0 .. 255 and a lane that
// carries nothing. The upper end U (the first point when the rows are equal)
// starts with its own colour, which steps by (colour L - colour U) / len per
// pixel, len = max(|dx|, |dy|); each row gets one run from x to x + step, x in
// 16.16. Nothing is drawn unless both ends lie inside the view; coinciding ends
// draw one pixel of U's colour.
void draw_gouraud_line(int x1, int y1, F32x4 color1, int x2, int y2, F32x4 color2,
                       RasterTarget target);

// Writes |b - a| pixels (one when a = b) of row y from min(a, b) rightwards,
// each the running colour taken to the nearest integer and clamped to
// 0 .. 255, the colour advancing by `step` after each pixel. Returns the
// advanced colour. Pixels outside the view are stepped over unwritten.
F32x4 draw_gouraud_run(int y, int a, int b, F32x4 color, F32x4 step, RasterTarget target);
