#include "raster/shadow_fill.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <utility>

#include "core/simd.h"
#include "raster/triangle_walk.h"

namespace {

struct ShadowVertex {
    int x, y;
};

// Edge x in 16.16. Shadow points may be saturated to the far ends of the i16
// range, so x and its step are kept in 64 bits: the true difference of two
// such ends does not fit 16 bits, and its 16.16 form does not fit 32.
struct ShadowEdge {
    int64_t x, step;

    void next() { x += step; }
    void advance(int rows) { x += step * rows; }
};

ShadowEdge shadow_edge(const ShadowVertex& p, const ShadowVertex& q) {
    const int dy = q.y - p.y;
    return {int64_t(p.x) * 65536, dy == 0 ? 0 : (int64_t(q.x - p.x) * 65536) / dy};
}

int edge_pixel(const ShadowEdge& e) {
    return int(e.x >> 16);
}

} // namespace

void draw_shadow_span(int y, int x1, int x2, RasterTarget target, uint8_t* mask) {
    if (y <= 0 || y >= target.height) return;
    if (x1 == x2) return;
    if (x1 > x2) std::swap(x1, x2);
    if (x1 >= target.width || x2 <= 0) return;
    x1 = std::max(x1, 0);
    x2 = std::min(x2, target.width);
    uint32_t* frame = target.frame + std::ptrdiff_t(y) * target.width;
    uint8_t* marks = mask + std::ptrdiff_t(y) * target.width;
    int x = x1;
    // four pixels at a time: darken those whose mark is 0, then mark all four
    const I32x4 darkening = splat4(int32_t(kShadowDarkening));
    int32_t* words = reinterpret_cast<int32_t*>(frame);
    for (; x2 - x >= 4; x += 4) {
        uint32_t four_marks;
        std::memcpy(&four_marks, marks + x, 4);
        if (four_marks == 0x01010101u) continue;
        const I32x4 pixels = load4(words + x);
        const I32x4 darkened = subtract_bytes_saturate4(pixels, darkening);
        store4(words + x, select4(zero_byte_lanes4(four_marks), darkened, pixels));
        std::memcpy(marks + x, "\1\1\1\1", 4);
    }
    for (; x < x2; ++x) {
        if (marks[x] == 0) {
            frame[x] = subtract_bytes_saturate(frame[x], kShadowDarkening);
            marks[x] = 1;
        }
    }
}

void draw_shadow_triangle_in_rows(PackedPoint a, PackedPoint b, PackedPoint c, int top, int bottom,
                                  RasterTarget target, uint8_t* mask) {
    ShadowVertex va{point_x(a), point_y(a)};
    ShadowVertex vb{point_x(b), point_y(b)};
    ShadowVertex vc{point_x(c), point_y(c)};
    sort_by_row(va, vb, vc);
    if ((va.x < 0 && vb.x < 0 && vc.x < 0) || (va.y < 0 && vb.y < 0 && vc.y < 0)) return;
    // rows outside 1 .. height - 1 are never drawn, so the walk skips them
    walk_triangle_rows(va.y, vb.y, vc.y, std::max(top, 1), std::min(bottom, target.height),
                       shadow_edge(va, vc), shadow_edge(va, vb), shadow_edge(vb, vc),
                       [&](int y, const ShadowEdge& l, const ShadowEdge& s) {
                           draw_shadow_span(y, edge_pixel(l), edge_pixel(s), target, mask);
                       });
}

void draw_shadow_triangle(PackedPoint a, PackedPoint b, PackedPoint c, RasterTarget target,
                          uint8_t* mask) {
    draw_shadow_triangle_in_rows(a, b, c, 0, target.height, target, mask);
}
