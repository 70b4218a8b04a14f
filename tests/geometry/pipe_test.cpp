#include <gtest/gtest.h>

#include <cmath>

#include "core/vector_ops.h"
#include "geometry/pipe_curve.h"
#include "geometry/pipe_editor.h"
#include "geometry/pipe_object.h"

namespace {

constexpr int kSegments2 = 0, kSegments11 = 3; // "Lp segs cn" states

// A scene with a 200 x 160 view that shows the pipe editor once.
struct PipeScene {
    Scene s;
    explicit PipeScene(int segments_state, int samples) {
        set_screen_size(s, 600, 260);
        allocate_pixel_buffers(s);
        s.zoom_scale = 60.0f;
        generate_pipe_control_points(s.pipe, segments_state);
        s.pipe.pipe_samples = samples;
    }
};

bool all_finite(const Scene& s) {
    for (int32_t i = 0; i < s.vertex_count; ++i) {
        const Vec3& v = s.vertices[size_t(i)];
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) return false;
    }
    return true;
}

} // namespace

TEST(PipeCurve, ControlPointsLieOnTheUnitCircleAndPointZeroStays) {
    PipeState pipe;
    pipe.pipe_control_points[0] = {0.25f, -0.5f, 0.75f};
    generate_pipe_control_points(pipe, kSegments2);
    EXPECT_EQ(pipe.pipe_segment_count, 2);
    // N = 7 points, h = 3, step pi / 3
    EXPECT_FLOAT_EQ(pipe.pipe_control_points[1].x, 1.0f);
    EXPECT_FLOAT_EQ(pipe.pipe_control_points[4].x, -1.0f);
    EXPECT_NEAR(pipe.pipe_control_points[4].y, 0.0f, 1e-6f);
    EXPECT_FLOAT_EQ(pipe.pipe_control_points[0].z, 0.75f);
    generate_pipe_control_points(pipe, kSegments11);
    EXPECT_EQ(pipe_control_count(pipe), 34);
    EXPECT_FLOAT_EQ(pipe.pipe_control_points[0].x, 0.25f);
}

TEST(PipeCurve, BezierSegmentsShareEndsAndSkipTheFirstStart) {
    const Vec3 control[7] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0},
                             {3, 1, 0}, {3, 2, 0}, {3, 3, 0}};
    Vec3 curve[8];
    ASSERT_EQ(evaluate_pipe_curve(4, 2, control, curve, kPipeBezier), 8);
    EXPECT_FLOAT_EQ(curve[0].x, 0.75f); // t = 1/4 on a straight, evenly spaced segment
    EXPECT_FLOAT_EQ(curve[3].x, 3.0f);  // the first segment ends on its last point
    EXPECT_FLOAT_EQ(curve[7].y, 3.0f);
}

TEST(PipeCurve, BsplineHasThreeSegmentsLessTwoPerSegmentCount) {
    Vec3 control[7];
    for (int i = 0; i < 7; ++i) control[i] = {float(i), 0, 0};
    Vec3 curve[5 * 4];
    ASSERT_EQ(evaluate_pipe_curve(4, 2, control, curve, kPipeBspline), 4 * (3 * 2 - 2));
    EXPECT_FLOAT_EQ(curve[3].x, 2.0f); // segment 0 ends at (P1 + 4 P2 + P3) / 6
    EXPECT_FLOAT_EQ(curve[15].x, 5.0f);
}

TEST(PipeObject, TubeCountsOfTheCurveAsTheEditorLeftIt) {
    struct Case {
        int segments_state, samples;
        PipeCurveKind kind;
        int curve, vertices, faces;
    };
    for (const Case& c : {Case{kSegments2, 4, kPipeBezier, 8, 16, 16},
                          Case{kSegments11, 16, kPipeBspline, 496, 1984, 3952}}) {
        PipeScene p(c.segments_state, c.samples);
        draw_pipe_editor(p.s, c.kind, {});
        EXPECT_EQ(p.s.pipe.curve_point_count, c.curve);
        ASSERT_TRUE(build_pipe_object(p.s));
        EXPECT_EQ(p.s.vertex_count, c.vertices);
        EXPECT_EQ(p.s.face_count, c.faces);
        // a B-spline's last rings look ahead past the curve's end, along its last step
        EXPECT_TRUE(all_finite(p.s));
        const Vec3 last = p.s.pipe_curve_buffer[size_t(c.vertices / 4 - 1)];
        const Vec3 ring = p.s.vertices[size_t(c.vertices - 4)];
        EXPECT_NEAR(std::sqrt(dot(ring - last, ring - last)), kPipeRadius, 0.01f);
    }
}

TEST(PipeObject, StraightCurveKeepsItsRingsSquareAndFinite) {
    // four points on a line: t1 x t2 vanishes at every ring
    Vec3 curve[6];
    for (int i = 0; i < 6; ++i) curve[i] = {float(10 * i), 5, 0};
    Vec3 vertices[16];
    Face faces[16];
    const SweepCounts counts = sweep_pipe(curve, 4, 2.0f, vertices, faces);
    EXPECT_EQ(counts.vertices, 16);
    EXPECT_EQ(counts.faces, 16);
    for (int r = 0; r < 4; ++r) {
        for (int k = 0; k < 4; ++k) {
            const Vec3 spoke = vertices[4 * r + k] - curve[r];
            EXPECT_NEAR(spoke.x, 0.0f, 1e-5f);
            EXPECT_NEAR(std::sqrt(dot(spoke, spoke)), 2.0f, 1e-5f);
            const Vec3 first = vertices[k] - curve[0]; // each ring as the first
            EXPECT_NEAR(spoke.y, first.y, 1e-5f);
            EXPECT_NEAR(spoke.z, first.z, 1e-5f);
        }
    }
}

TEST(PipeObject, RingsDoNotTurnOverWhereTheBendChangesSide) {
    // an S: bending left, then right, in the xy-plane
    Vec3 curve[12];
    for (int i = 0; i < 12; ++i) {
        const float x = float(i) - 5.5f;
        curve[i] = {x * 10, x * x * x, 0};
    }
    Vec3 vertices[40];
    Face faces[64];
    sweep_pipe(curve, 10, 1.0f, vertices, faces);
    for (int r = 1; r < 10; ++r) {
        const Vec3 now = vertices[4 * r] - curve[r], before = vertices[4 * r - 4] - curve[r - 1];
        EXPECT_GT(dot(now, before), 0.0f) << r;
    }
}

TEST(PipeEditor, DrawsCurveAndMarkersWithPickIdsWithoutTouchingTheObject) {
    PipeScene p(kSegments2, 4);
    p.s.vertex_count = 6;
    p.s.face_count = 8;
    draw_pipe_editor(p.s, kPipeBezier, {});
    EXPECT_EQ(p.s.vertex_count, 6);
    EXPECT_EQ(p.s.face_count, 8);
    // control point 0 at the origin lands on the view centre (100, 80)
    const Vec3& centre = p.s.pipe.pipe_view_points[0];
    EXPECT_FLOAT_EQ(centre.x, 100.0f);
    EXPECT_FLOAT_EQ(centre.y, 80.0f);
    const int w = p.s.render_width;
    EXPECT_EQ(p.s.pick_buffer[size_t(77 * w + 97)], 1u);  // x - 3, y - 3
    EXPECT_EQ(p.s.pick_buffer[size_t(82 * w + 102)], 1u); // x + 2, y + 2
    EXPECT_EQ(p.s.pick_buffer[size_t(83 * w + 103)], 0u);
    EXPECT_EQ(p.s.frame_buffer[size_t(80 * w + 100)], 0xFFFF00u);
    // a drag moves its point's view position by the offset
    draw_pipe_editor(p.s, kPipeBezier, {0, 10, -5});
    EXPECT_FLOAT_EQ(p.s.pipe.pipe_view_points[0].x, 110.0f);
    EXPECT_FLOAT_EQ(p.s.pipe.pipe_view_points[0].y, 75.0f);
    EXPECT_EQ(p.s.pick_buffer[size_t(75 * w + 110)], 1u);
}
