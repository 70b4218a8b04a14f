#pragma once
// The long pipe's curve: its control points and the piecewise cubic through
// them.

#include <cstdint>
#include <span>

#include "core/geometry_state.h"

// The segment counts of the "Lp segs cn" states " 2  ", " 4  ", " 8  ", " 11 ".
inline constexpr int32_t kPipeSegmentCounts[4] = {2, 4, 8, 11};

// Sets pipe_segment_count from the "Lp segs cn" state (0..3) and puts control
// points 1 .. N (N = 3 S + 1) on the unit circle of the xy-plane: point k + 1 at
// angle k pi / (N div 2). Point 0 keeps its position; point N lies past the N
// in use.
void generate_pipe_control_points(PipeState& pipe, int segments_state);

// The number of curve points of `segments` segments of n samples each: n S for
// the Bezier kind, n (3 S - 2) for the B-spline kind.
int32_t pipe_curve_point_count(PipeCurveKind kind, int32_t segments, int32_t samples);

// Writes pipe_curve_point_count points to `curve`. Bezier: segment s has the
// control points 3 s .. 3 s + 3; B-spline: s .. s + 3 (uniform cubic). Each
// segment gives its points at t = i r, i = 1 .. n, r the reciprocal of n, with
// t stepped four lanes at a time ((1, 2, 3, 4) r, then + 4 r). The point at
// t = 0 of the first segment is never written. `control` must hold 3 S + 1
// points; n must be a multiple of 4.
int32_t evaluate_pipe_curve(int32_t samples, int32_t segments, std::span<const Vec3> control,
                            Vec3* curve, PipeCurveKind kind);
