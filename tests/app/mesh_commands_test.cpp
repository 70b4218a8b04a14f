#include <gtest/gtest.h>

#include "app/app.h"
#include "app/frame_loop.h"
#include "app/input.h"
#include "started_app.h"

namespace {

// The program started on the one-triangle file, driven by keys, with frames
// drawn in between as the frame loop draws them.
class MeshCommands : public StartedApp {
  protected:
    void SetUp() override {
        StartedApp::SetUp();
        app.scene.zoom_scale = 100.0f; // the objects well inside the 400 x 500 view
    }

    void key(uint32_t k) {
        WindowMessage m;
        m.kind = MessageKind::kKeyDown;
        m.key = k;
        dispatch_message(app, m);
    }
    void frame() {
        RunControl control;
        control.frame_limit = 1;
        run_frame_loop(app, control);
    }
    void expect_counts(int vertices, int faces, int edges) const {
        EXPECT_EQ(app.scene.vertex_count, vertices);
        EXPECT_EQ(app.scene.face_count, faces);
        EXPECT_EQ(app.scene.edge_count, edges);
    }
};

constexpr uint32_t kF2 = 0x71;

} // namespace

TEST_F(MeshCommands, CurObjectCyclesHeartTetrahedronAndTheFile) {
    key(kF2);
    expect_counts(76, 108, 162);
    key(kF2);
    expect_counts(4, 4, 6);
    key(kF2);
    expect_counts(3, 1, 3);
}

TEST_F(MeshCommands, TriangulationAndCleanUpChangeTheStatistics) {
    key(kF2);
    key(kF2);
    frame();
    key('T');
    expect_counts(10, 16, 24);
    key('Q'); // "Rm red ver": no two of the 10 vertices are close
    expect_counts(10, 16, 24);
    key('T');
    frame();
    key('T');
    expect_counts(34 + 96, 256, 384);
    key('H'); // every vertex used
    expect_counts(130, 256, 384);
}

TEST_F(MeshCommands, DisplacementMovesTheVerticesAndKeepsTheEdges) {
    key(kF2);
    frame();
    const Vec3 before = app.scene.vertices[40];
    key('D');
    const Vec3 after = app.scene.vertices[40];
    EXPECT_TRUE(before.x != after.x || before.y != after.y || before.z != after.z);
    expect_counts(76, 108, 162);
}

TEST_F(MeshCommands, BezierSurfaceBuildsTheSetsAndOffRereadsTheFile) {
    for (int i = 0; i < 3; ++i) key('A'); // "set ap tol" "2" -> "5": no merging
    key('B');
    expect_counts(2592, 4096, app.scene.edge_count);
    key('B');
    expect_counts(2106, 3328, app.scene.edge_count);
    key('B');
    expect_counts(1296, 2048, app.scene.edge_count);
    key('B');
    expect_counts(3, 1, 3);
}

TEST_F(MeshCommands, PipeEditorLeavesTheObjectsCountsAndCalcBuildsTheTube) {
    key('I'); // "Lp segs cn" " 8  " -> " 11 "
    key('P');
    frame();
    expect_counts(3, 1, 3); // the curve's sizes are shown, the object's kept
    EXPECT_EQ(app.scene.pipe.curve_point_count, 11 * 12);
    key('H'); // a mesh command while the editor is shown reads the object itself
    expect_counts(3, 1, 3);
    key('P');
    expect_counts(4 * 120, 8 * 118, app.scene.edge_count);
    key('H');
    EXPECT_EQ(app.scene.vertex_count, 4 * 119); // the last ring is unused
    key('P');
    expect_counts(3, 1, 3);
}

TEST_F(MeshCommands, PipeSegmentsAndQualityCommands) {
    EXPECT_EQ(app.scene.pipe.pipe_segment_count, 8);
    EXPECT_EQ(app.scene.pipe.pipe_samples, 12);
    key('I');
    EXPECT_EQ(app.scene.pipe.pipe_segment_count, 11);
    key('I');
    EXPECT_EQ(app.scene.pipe.pipe_segment_count, 2);
    app.panel.command_id = kPipeQuality;
    app.panel.button(kPipeQuality).state = 3;
    WindowMessage none;
    none.kind = MessageKind::kMouseMove;
    dispatch_message(app, none);
    EXPECT_EQ(app.scene.pipe.pipe_samples, 16);
}
