#pragma once
// Four-pixel groups for the integer span routines: N values stepped in the
// lanes of four neighbouring pixels, and the walk over a row's groups.

#include <cstdint>

#include "core/simd.h"

// Rows shorter than this are drawn pixel by pixel: below two groups, setting
// up the lanes costs more than the groups save (raster_spans_bench, rows of 7).
// Spans whose groups save less a pixel set a longer row of their own.
inline constexpr int kShortestGroupedRow = 8;

// N values in the lanes of pixels x .. x + 3, each lane v + k step wrapping as
// k single steps would. The loops over the values are unrolled, so that the
// lanes stay in registers.
template <int N> struct SpanLanes {
    I32x4 value[N];
    I32x4 step4[N]; // four steps
    int32_t step[N];

    // The lanes of the pixel with `values` and the three after it.
    SpanLanes(const int32_t (&values)[N], const int32_t (&steps)[N]) {
#pragma GCC unroll 8
        for (int i = 0; i < N; ++i) {
            value[i] = ramp4(values[i], steps[i]);
            step4[i] = splat4(int32_t(uint32_t(steps[i]) * 4u));
            step[i] = steps[i];
        }
    }
    // The next four pixels.
    void next() {
#pragma GCC unroll 8
        for (int i = 0; i < N; ++i) value[i] = value[i] + step4[i];
    }
    // The lanes `pixels` pixels to the left.
    SpanLanes back(uint32_t pixels) const {
        SpanLanes r = *this;
#pragma GCC unroll 8
        for (int i = 0; i < N; ++i)
            r.value[i] = value[i] - splat4(int32_t(uint32_t(step[i]) * pixels));
        return r;
    }
};

// Asks for the depth and frame 32 pixels (two cache lines) ahead of the group
// at x. The frame's clear leaves both rows outside the nearer caches, and a
// group's first loads of them are where the mapped spans wait most.
[[gnu::always_inline]] inline void prefetch_ahead(const int32_t* stored, const uint32_t* frame,
                                                  int x) {
    __builtin_prefetch(stored + x + 32);
    __builtin_prefetch(frame + x + 32);
}

// Calls group(x, lanes) for the groups of four of pixels x .. end - 1, at
// least four, with `lanes` those of pixel x. The last group ends at pixel
// end - 1 and may overlap the one before by up to three pixels. For a depth
// test that writes where the new depth is less, that draws what single
// pixels would: a pixel drawn a second time meets either its own depth (not
// less than itself) or the stored one it already failed against, and keeps
// what the first group left.
template <int N, typename Group>
[[gnu::always_inline]] inline void walk_span_groups(int x, int end, SpanLanes<N> lanes,
                                                    Group&& group) {
    for (; end - x > 4; x += 4) {
        group(x, lanes);
        lanes.next();
    }
    group(end - 4, lanes.back(uint32_t(x - (end - 4))));
}

#if !defined(LUMENORA_SCALAR)
// SpanLanes with eight lanes, pixels x .. x + 7, for the kernels that run
// only where cpu_has_wide_lanes().
template <int N> struct SpanLanes8 {
    I32x8 value[N];
    I32x8 step8[N]; // eight steps
    int32_t step[N];

    LUMENORA_WIDE SpanLanes8(const int32_t (&values)[N], const int32_t (&steps)[N]) {
#pragma GCC unroll 8
        for (int i = 0; i < N; ++i) {
            value[i] = ramp8(values[i], steps[i]);
            step8[i] = splat8(int32_t(uint32_t(steps[i]) * 8u));
            step[i] = steps[i];
        }
    }
    LUMENORA_WIDE void next() {
#pragma GCC unroll 8
        for (int i = 0; i < N; ++i) value[i] = value[i] + step8[i];
    }
    LUMENORA_WIDE SpanLanes8 back(uint32_t pixels) const {
        SpanLanes8 r = *this;
#pragma GCC unroll 8
        for (int i = 0; i < N; ++i)
            r.value[i] = value[i] - splat8(int32_t(uint32_t(step[i]) * pixels));
        return r;
    }
};

// walk_span_groups with groups of eight over a run of eight or more pixels:
// the last group ends at pixel end - 1 and may overlap the one before by up
// to seven pixels, which draws what single pixels would for the same reason.
template <int N, typename Group>
[[gnu::always_inline]] LUMENORA_WIDE inline void
walk_span_groups8(int x, int end, SpanLanes8<N> lanes, Group&& group) {
    for (; end - x > 8; x += 8) {
        group(x, lanes);
        lanes.next();
    }
    group(end - 8, lanes.back(uint32_t(x - (end - 8))));
}
#endif
