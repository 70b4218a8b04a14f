/*
 * Places the pipe's control points and samples the piecewise cubic they define. The curve kind
 * decides both the weights and how far the four-point window moves between pieces. Callers size
 * the output with pipe_curve_point_count, since evaluate_pipe_curve does not check its room.
 */
#include "geometry/pipe_curve.h"

#include <cassert>
#include <cmath>

#include "core/simd.h"
#include "geometry/cubic_weights.h"

namespace {

constexpr float kPi = 3.14159265358979f;

// The uniform cubic B-spline's four weights at t.
void bspline_weights(float t, float w[4]) {
    const float s = 1.0f - t;
    const float t2 = t * t, t3 = t2 * t;
    // The weights sum to 1; at t = 0 they are 1/6, 4/6, 1/6 and 0, so the curve generally passes
    // near its control points, not through them.
    w[0] = s * s * s / 6.0f;
    w[1] = (3.0f * t3 - 6.0f * t2 + 4.0f) / 6.0f;
    w[2] = (-3.0f * t3 + 3.0f * t2 + 3.0f * t + 1.0f) / 6.0f;
    w[3] = t3 / 6.0f;
}

Vec3 weighted(const Vec3* p, const float w[4]) {
    return {w[0] * p[0].x + w[1] * p[1].x + w[2] * p[2].x + w[3] * p[3].x,
            w[0] * p[0].y + w[1] * p[1].y + w[2] * p[2].y + w[3] * p[3].y,
            w[0] * p[0].z + w[1] * p[1].z + w[2] * p[2].z + w[3] * p[3].z};
}

} // namespace

void generate_pipe_control_points(PipeState& pipe, int segments_state) {
    pipe.pipe_segment_count = kPipeSegmentCounts[segments_state & 3];
    const int n = pipe_control_count(pipe);
    // With 7 points the step is pi / 3 and the last point closes the circle at 2 pi; with 34 it is
    // pi / 17 and the last stops one step short.
    const float step = kPi / float(n / 2);
    for (int k = 0; k < n; ++k) {
        const float a = float(k) * step;
        pipe.pipe_control_points[size_t(k) + 1] = {std::cos(a), std::sin(a), 0.0f};
    }
}

int32_t pipe_curve_point_count(PipeCurveKind kind, int32_t segments, int32_t samples) {
    return samples * (kind == kPipeBezier ? segments : 3 * segments - 2);
}

int32_t evaluate_pipe_curve(int32_t samples, int32_t segments, std::span<const Vec3> control,
                            Vec3* curve, PipeCurveKind kind) {
    assert(samples % 4 == 0 && control.size() >= size_t(3 * segments + 1));
    const int32_t pieces = kind == kPipeBezier ? segments : 3 * segments - 2;
    // Bezier pieces share an end point, while B-spline windows overlap by three. Either way the
    // last window ends at control[3 * segments].
    const int32_t stride = kind == kPipeBezier ? 3 : 1;
    const float r = rcp_fast(float(samples));
    int32_t written = 0;
    for (int32_t s = 0; s < pieces; ++s) {
        const Vec3* p = &control[size_t(s * stride)];
        float t[4] = {r, 2.0f * r, 3.0f * r, 4.0f * r};
        // For 8 samples the lanes give 1/8 to 4/8, then 5/8 to 8/8. Other than a multiple of 4
        // would write too many points.
        for (int32_t i = 0; i < samples; i += 4) {
            for (int lane = 0; lane < 4; ++lane) {
                float w[4];
                if (kind == kPipeBezier)
                    bezier_weights(t[lane], w);
                else
                    bspline_weights(t[lane], w);
                curve[written++] = weighted(p, w);
                t[lane] += 4.0f * r;
            }
        }
    }
    return written;
}
