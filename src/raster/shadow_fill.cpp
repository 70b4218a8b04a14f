#include "raster/shadow_fill.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

#include "core/contract.h"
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

// Four and eight marks of 1, as one word.
constexpr uint32_t kFourMarked = 0x01010101u;
constexpr uint64_t kEightMarked = 0x0101010101010101u;

// A clipped shadow row: pixels x .. end - 1 of the row's frame and marks.
struct ShadowRun {
    int x, end;
    uint32_t* frame;
    uint8_t* marks;
};

// Orders and clips the row; false when nothing of it is drawn.
[[gnu::always_inline]] inline bool
start_shadow_run(int y, int x1, int x2, const RasterTarget& target, uint8_t* mask, ShadowRun& run) {
    if (y <= 0 || y >= target.height) return false;
    if (x1 == x2) return false;
    if (x1 > x2) std::swap(x1, x2);
    if (x1 >= target.width || x2 <= 0) return false;
    run = {std::max(x1, 0), std::min(x2, target.width),
           target.frame + std::ptrdiff_t(y) * target.width,
           mask + std::ptrdiff_t(y) * target.width};
    return true;
}

// Darkens the unmarked ones of pixels x .. x + 3, whose marks are the bytes
// of `four_marks`; the caller marks them. A marked lane subtracts 0.
[[gnu::always_inline]] inline void darken_four(const ShadowRun& run, int x, uint32_t four_marks) {
    if (four_marks == kFourMarked) return;
    const I32x4 darkening = splat4(int32_t(kShadowDarkening)) & zero_byte_lanes4(four_marks);
    store4(run.frame + x, subtract_bytes_saturate4(load4(run.frame + x), darkening));
}

// Pixel by pixel from run.x to run.end.
[[gnu::always_inline]] inline void darken_pixels(const ShadowRun& run) {
    for (int x = run.x; x < run.end; ++x) {
        if (run.marks[x] == 0) {
            run.frame[x] = subtract_bytes_saturate(run.frame[x], kShadowDarkening);
            run.marks[x] = 1;
        }
    }
}

} // namespace

void draw_shadow_span(int y, int x1, int x2, RasterTarget target, uint8_t* mask) {
    ShadowRun run;
    if (!start_shadow_run(y, x1, x2, target, mask, run)) return;
    int x = run.x;
    // sixteen marks at a time: the shadow of a closed object covers most of
    // its pixels twice, and the second pass finds them all marked
    for (; run.end - x >= 16; x += 16) {
        uint64_t marks[2];
        std::memcpy(marks, run.marks + x, 16);
        if (marks[0] == kEightMarked && marks[1] == kEightMarked) continue;
        uint32_t words[4];
        std::memcpy(words, marks, 16);
        for (int k = 0; k < 4; ++k) darken_four(run, x + 4 * k, words[k]);
        std::memset(run.marks + x, 1, 16);
    }
    for (; run.end - x >= 4; x += 4) {
        uint32_t four_marks;
        std::memcpy(&four_marks, run.marks + x, 4);
        darken_four(run, x, four_marks);
        std::memset(run.marks + x, 1, 4);
    }
    run.x = x;
    darken_pixels(run);
}

void draw_shadow_span_scalar(int y, int x1, int x2, RasterTarget target, uint8_t* mask) {
    ShadowRun run;
    if (start_shadow_run(y, x1, x2, target, mask, run)) darken_pixels(run);
}

namespace {

// Sets the n >= 1 marks from `marks` to 1: up to 32 by four stores of eight
// or two of four bytes, overlapping where n asks for fewer (a loop of them
// would be compiled into a call of memset, which costs more than the stores
// on the rows of a fine mesh's shadow); longer rows by memset.
[[gnu::always_inline]] inline void mark_pixels(uint8_t* marks, int n) {
    if (n > 32) {
        std::memset(marks, 1, size_t(n));
    } else if (n >= 8) {
        std::memcpy(marks, &kEightMarked, 8);
        std::memcpy(marks + std::min(8, n - 8), &kEightMarked, 8);
        std::memcpy(marks + std::min(16, n - 8), &kEightMarked, 8);
        std::memcpy(marks + n - 8, &kEightMarked, 8);
    } else if (n >= 4) {
        std::memcpy(marks, &kFourMarked, 4);
        std::memcpy(marks + n - 4, &kFourMarked, 4);
    } else {
        // one to three pixels: the first, the middle and the last cover them
        marks[0] = 1;
        marks[unsigned(n) / 2] = 1;
        marks[n - 1] = 1;
    }
}

// Sorts and rejects the triangle, then hands each of its rows in
// max(top, 1) <= y < min(bottom, height) to span(y, x1, x2), ends in either
// order.
template <typename Span>
[[gnu::always_inline]] inline void walk_shadow_triangle(PackedPoint a, PackedPoint b, PackedPoint c,
                                                        int top, int bottom, int height,
                                                        Span&& span) {
    ShadowVertex va{point_x(a), point_y(a)};
    ShadowVertex vb{point_x(b), point_y(b)};
    ShadowVertex vc{point_x(c), point_y(c)};
    sort_by_row(va, vb, vc);
    if ((va.x < 0 && vb.x < 0 && vc.x < 0) || (va.y < 0 && vb.y < 0 && vc.y < 0) ||
        !has_drawable_rows(va.y, vb.y, vc.y))
        return;
    // rows outside 1 .. height - 1 are never drawn, so the walk skips them
    walk_triangle_rows(va.y, vb.y, vc.y, std::max(top, 1), std::min(bottom, height),
                       shadow_edge(va, vc), shadow_edge(va, vb), shadow_edge(vb, vc),
                       [&](int y, const ShadowEdge& l, const ShadowEdge& s) {
                           span(y, edge_pixel(l), edge_pixel(s));
                       });
}

} // namespace

[[gnu::flatten]] void draw_shadow_triangle_in_rows(PackedPoint a, PackedPoint b, PackedPoint c,
                                                   int top, int bottom, RasterTarget target,
                                                   uint8_t* mask) {
    walk_shadow_triangle(a, b, c, top, bottom, target.height,
                         [&](int y, int x1, int x2) { draw_shadow_span(y, x1, x2, target, mask); });
}

[[gnu::flatten]] void mark_shadow_triangle_in_rows(PackedPoint a, PackedPoint b, PackedPoint c,
                                                   int top, int bottom, RasterTarget target,
                                                   uint8_t* mask) {
    // the walk hands on rows 1 .. height - 1 alone: only the columns are
    // ordered and clipped
    const int width = target.width;
    walk_shadow_triangle(a, b, c, top, bottom, target.height, [&](int y, int x1, int x2) {
        if (x1 == x2) return;
        if (x1 > x2) std::swap(x1, x2);
        if (x1 >= width || x2 <= 0) return;
        const int from = std::max(x1, 0);
        mark_pixels(mask + std::ptrdiff_t(y) * width + from, std::min(x2, width) - from);
    });
}

void darken_marked_pixels(int y, int x1, int x2, RasterTarget target, const uint8_t* mask) {
    LUMENORA_ASSERT(0 <= y && y < target.height && 0 <= x1 && x1 <= x2 && x2 <= target.width,
                    "darkened pixels lie in the view");
    uint32_t* frame = target.frame + std::ptrdiff_t(y) * target.width;
    const uint8_t* marks = mask + std::ptrdiff_t(y) * target.width;
    for (int x = x1; x < x2; ++x)
        if (marks[x] != 0) frame[x] = subtract_bytes_saturate(frame[x], kShadowDarkening);
}

void draw_shadow_triangle(PackedPoint a, PackedPoint b, PackedPoint c, RasterTarget target,
                          uint8_t* mask) {
    draw_shadow_triangle_in_rows(a, b, c, 0, target.height, target, mask);
}
