#pragma once
// Unclipped spans, lines and rectangle outlines on a 32-bit bitmap. Callers
// pass ends that lie inside the bitmap (asserted where contracts are checked).

#include <cstdint>

struct Bitmap32 {
    uint32_t* pixels;
    int width; // pixels a row
};

// Pixels min(xa, xb) up to but not including max(xa, xb) of the row; one pixel
// at xa when xa == xb.
void draw_span(Bitmap32 bitmap, int xa, int xb, int row, uint32_t colour);

// One span a row from the upper end to the lower end, both rows included.
void draw_line(Bitmap32 bitmap, int xa, int ya, int xb, int yb, uint32_t colour);

// The rows top <= y < bottom of draw_line's line, each row's span exactly as
// draw_line draws it.
void draw_line_rows(Bitmap32 bitmap, int xa, int ya, int xb, int yb, uint32_t colour, int top,
                    int bottom);

// Rows y1 and y2 from x1 to x2 - 1 and columns x1 and x2 from y1 to y2.
void draw_rect_outline(Bitmap32 bitmap, int x1, int y1, int x2, int y2, uint32_t colour);
