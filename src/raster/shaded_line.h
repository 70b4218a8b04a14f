#pragma once
// Shaded lines: one edge drawn with its colour interpolated between the end
// points' colours, no depth.

#include "core/raster_types.h"
#include "core/simd.h"

// One end of a shaded line: pixel x and y, and its colour as four float lanes:
// blue, green, red in 0 .. 255 and a lane that carries nothing.
struct ShadedLineEnd {
    int x, y;
    F32x4 colour;
};

// Draws the line between the pixels of ends p and q into target.frame. The
// upper end U (the first point when the rows are equal)
// starts with its own colour, which steps by (colour L - colour U) / len per
// pixel, len = max(|dx|, |dy|); each row gets one run from x to x + step, x in
// 16.16. Nothing is drawn unless both ends lie inside the view; coinciding ends
// draw one pixel of U's colour. Only rows of the band are written; rows above
// it step the colour as if drawn, so any band split gives the same pixels.
void draw_gouraud_line(const ShadedLineEnd& p, const ShadedLineEnd& q, RasterBand band,
                       RasterTarget target);

// Writes |b - a| pixels (one when a = b) of row y from min(a, b) rightwards,
// each the running colour taken to the nearest integer and clamped to
// 0 .. 255, the colour advancing by `step` after each pixel. Returns the
// advanced colour. Pixels outside the view are stepped over unwritten.
F32x4 draw_gouraud_run(int y, int a, int b, F32x4 colour, F32x4 step, RasterTarget target);
