#include "raster/draw_primitives.h"

#include <algorithm>
#include <climits>

#include "core/contract.h"

void draw_span(Bitmap32 bitmap, int xa, int xb, int row, uint32_t colour) {
    LUMENORA_ASSERT(row >= 0 && std::min(xa, xb) >= 0 &&
                        (xa == xb ? xa < bitmap.width : std::max(xa, xb) <= bitmap.width),
                    "a span's ends lie inside the bitmap");
    uint32_t* line = bitmap.pixels + static_cast<long>(row) * bitmap.width;
    if (xa == xb) {
        line[xa] = colour;
        return;
    }
    std::fill(line + std::min(xa, xb), line + std::max(xa, xb), colour);
}

void draw_line(Bitmap32 bitmap, int xa, int ya, int xb, int yb, uint32_t colour) {
    draw_line_rows(bitmap, xa, ya, xb, yb, colour, INT_MIN, INT_MAX);
}

void draw_line_rows(Bitmap32 bitmap, int xa, int ya, int xb, int yb, uint32_t colour, int top,
                    int bottom) {
    if (ya == yb) {
        if (ya >= top && ya < bottom) draw_span(bitmap, xa, xb, ya, colour);
        return;
    }
    const int xt = ya < yb ? xa : xb, yt = std::min(ya, yb);
    const int xd = ya < yb ? xb : xa, yd = std::max(ya, yb);
    // x in 16.16, starting just under half a pixel right of the upper end
    const int32_t slope = ((xd - xt) * 65536) / (yd - yt + 1);
    const int first = std::max(yt, top), last = std::min(yd, bottom - 1);
    // n steps of the slope wrap as n single additions would
    uint32_t x = uint32_t(xt) * 65536u + 0x7FFFu + uint32_t(slope) * uint32_t(first - yt);
    for (int y = first; y <= last; ++y) {
        const uint32_t next = x + uint32_t(slope);
        draw_span(bitmap, int(x >> 16), int(next >> 16), y, colour);
        x = next;
    }
}

void draw_rect_outline(Bitmap32 bitmap, int x1, int y1, int x2, int y2, uint32_t colour) {
    draw_line(bitmap, x2, y2, x1, y2, colour);
    draw_line(bitmap, x2, y2, x2, y1, colour);
    draw_line(bitmap, x2, y1, x1, y1, colour);
    draw_line(bitmap, x1, y2, x1, y1, colour);
}
