#pragma once
// The start the integer span routines share: the row test, the order of the
// two ends, the clip to the target's columns and, for spans whose values step
// by whole per-pixel steps, the steps and the advance past the columns left of
// the view.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "core/contract.h"
#include "core/raster_types.h"

// The pixels x .. end - 1 of row y that a span draws, and that row of the
// target.
struct SpanColumns {
    int x;           // the first pixel drawn: 0 where the span starts left of the view
    int end;         // one past the last pixel drawn, at most target.width
    int dx;          // the whole span's width, other.x - first.x, at least 1
    int skipped;     // the pixels cut off at the left, x - first.x
    uint32_t* frame; // row y of target.frame
    int32_t* depth;  // row y of target.depth
};

// Takes row y if it lies in the band's rows, orders the ends so that
// first.x < other.x and clips the columns to 0 .. width - 1. False when the
// span draws nothing: the row is outside the band, the ends share their x, or
// the span misses the columns. A row of the band must lie in the target
// (asserted): the triangle fillers hold their rows to it once a triangle
// rather than once a row. Always inlined: called once a row, its out-of-line
// form would cost more than its few tests.
template <typename End>
[[gnu::always_inline]] inline bool start_span(int y, End& first, End& other, RasterBand band,
                                              const RasterTarget& target, SpanColumns& span) {
    if (y < band.top || y >= band.bottom) return false;
    LUMENORA_ASSERT(y >= 0 && y < target.height, "a span's row lies in the target");
    if (first.x == other.x) return false;
    if (first.x > other.x) std::swap(first, other);
    if (first.x >= target.width || other.x <= 0) return false;
    span.x = std::max<int>(first.x, 0);
    span.end = std::min<int>(other.x, target.width);
    span.dx = other.x - first.x;
    span.skipped = span.x - first.x;
    span.frame = target.frame + std::ptrdiff_t(y) * target.width;
    span.depth = target.depth + std::ptrdiff_t(y) * target.width;
    LUMENORA_ASSERT(0 <= span.x && span.x < span.end && span.end <= target.width,
                    "a started span lies inside the target's columns");
    return true;
}

// a + b wrapping through unsigned arithmetic, as the four-lane sums do: a
// value advanced past far-left columns may lie anywhere in the i32 range.
inline int32_t add_wrapping(int32_t a, int32_t b) {
    return int32_t(uint32_t(a) + uint32_t(b));
}

// A started span whose N values step by whole steps: each step is
// (other - first) / dx truncated toward zero, each value the one at
// columns.x, advanced from first by `skipped` steps through unsigned
// arithmetic (so exactly as that many single steps would).
template <int N> struct IntegerSpan {
    SpanColumns columns;
    int32_t value[N];
    int32_t step[N];
};

// start_span, then the IntegerSpan of the ends' fields named by `Fields`
// (pointers to i32 members of End), in that order. The fields are read
// one by one, so that the ends stay the caller's own small records.
template <auto... Fields, typename End>
[[gnu::always_inline]] inline bool start_integer_span(int y, End& first, End& other,
                                                      RasterBand band, const RasterTarget& target,
                                                      IntegerSpan<sizeof...(Fields)>& span) {
    if (!start_span(y, first, other, band, target, span.columns)) return false;
    const int dx = span.columns.dx;
    const uint32_t skipped = uint32_t(span.columns.skipped);
    int i = 0;
    ((span.step[i] = (other.*Fields - first.*Fields) / dx,
      span.value[i] = int32_t(uint32_t(first.*Fields) + uint32_t(span.step[i]) * skipped), ++i),
     ...);
    return true;
}
