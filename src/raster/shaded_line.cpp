#include "raster/shaded_line.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>

namespace {

bool inside_view(int x, int y, RasterTarget target) {
    return x >= 0 && x < target.width && y >= 0 && y < target.height;
}

} // namespace

F32x4 draw_gouraud_run(int y, int a, int b, F32x4 color, F32x4 step, RasterTarget target) {
    const int count = a == b ? 1 : std::abs(b - a);
    const int start = std::min(a, b);
    const bool row_inside = y >= 0 && y < target.height;
    uint32_t* row = target.frame + std::ptrdiff_t(y) * target.width;
    const F32x4 low = splat4(0.0f), high = splat4(255.0f);
    for (int x = start; x < start + count; ++x) {
        if (row_inside && x >= 0 && x < target.width)
            row[x] = pack_bytes4(round4(max4(min4(color, high), low))) & 0x00FFFFFFu;
        color = color + step;
    }
    return color;
}

void draw_gouraud_line(int x1, int y1, F32x4 color1, int x2, int y2, F32x4 color2,
                       RasterTarget target) {
    if (!inside_view(x1, y1, target) || !inside_view(x2, y2, target)) return;
    if (y2 < y1) {
        std::swap(x1, x2);
        std::swap(y1, y2);
        std::swap(color1, color2);
    }
    const int len = std::max(std::abs(x2 - x1), y2 - y1);
    // coinciding ends draw one pixel and never apply the step
    const F32x4 step = len == 0 ? splat4(0.0f) : (color2 - color1) * splat4(rcp_fast(float(len)));
    // x in 16.16, starting just under half a pixel right of the upper end
    const int32_t x_step = ((x2 - x1) * 65536) / (y2 - y1 + 1);
    int32_t x = x1 * 65536 + 0x7FFF;
    F32x4 color = color1;
    for (int y = y1; y <= y2; ++y) {
        const int32_t next = x + x_step;
        color = draw_gouraud_run(y, x >> 16, next >> 16, color, step, target);
        x = next;
    }
}
