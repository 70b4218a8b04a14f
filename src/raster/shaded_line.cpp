#include "raster/shaded_line.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>

namespace {

bool inside_view(const ShadedLineEnd& e, RasterTarget target) {
    return e.x >= 0 && e.x < target.width && e.y >= 0 && e.y < target.height;
}

// The pixels of a run from a to b: |b - a|, one when a = b.
int run_pixels(int a, int b) {
    return a == b ? 1 : std::abs(b - a);
}

// The colour after the pixels of a run that lies outside the band: the same
// additions draw_gouraud_run makes, nothing written.
F32x4 skip_gouraud_run(int a, int b, F32x4 colour, F32x4 step) {
    const int count = run_pixels(a, b);
    for (int i = 0; i < count; ++i) colour = colour + step;
    return colour;
}

// draw_gouraud_run, inlined into the line's row loop: called once a row of
// lines a few pixels long, its call would cost more than its pixels.
[[gnu::always_inline]] inline F32x4 gouraud_run(int y, int a, int b, F32x4 colour, F32x4 step,
                                                const RasterTarget& target) {
    const int count = run_pixels(a, b);
    const int start = std::min(a, b);
    const bool row_inside = y >= 0 && y < target.height;
    uint32_t* row = target.frame + std::ptrdiff_t(y) * target.width;
    const F32x4 low = splat4(0.0f), high = splat4(255.0f);
    for (int x = start; x < start + count; ++x) {
        if (row_inside && x >= 0 && x < target.width)
            row[x] = pack_bytes4(round4(max4(min4(colour, high), low))) & 0x00FFFFFFu;
        colour = colour + step;
    }
    return colour;
}

} // namespace

F32x4 draw_gouraud_run(int y, int a, int b, F32x4 colour, F32x4 step, RasterTarget target) {
    return gouraud_run(y, a, b, colour, step, target);
}

void draw_gouraud_line(const ShadedLineEnd& from, const ShadedLineEnd& to, RasterBand band,
                       RasterTarget target) {
    // the ends by pointer: copying them whole would wait for the caller's
    // stores of their fields
    const ShadedLineEnd *p = &from, *q = &to;
    if (!inside_view(*p, target) || !inside_view(*q, target)) return;
    if (q->y < p->y) std::swap(p, q);
    const int len = std::max(std::abs(q->x - p->x), q->y - p->y);
    // coinciding ends draw one pixel and never apply the step
    const F32x4 step =
        len == 0 ? splat4(0.0f) : (q->colour - p->colour) * splat4(rcp_fast(float(len)));
    // x in 16.16, starting just under half a pixel right of the upper end
    // a line within one row needs no division
    const int rows = q->y - p->y + 1;
    const int32_t x_step = rows == 1 ? (q->x - p->x) * 65536 : ((q->x - p->x) * 65536) / rows;
    int32_t x = p->x * 65536 + 0x7FFF;
    F32x4 colour = p->colour;
    const int last = std::min(q->y, band.bottom - 1);
    for (int y = p->y; y <= last; ++y) {
        const int32_t next = x + x_step;
        // rows above the band still step the colour, pixel by pixel as drawn
        colour = y < band.top ? skip_gouraud_run(x >> 16, next >> 16, colour, step)
                              : gouraud_run(y, x >> 16, next >> 16, colour, step, target);
        x = next;
    }
}
