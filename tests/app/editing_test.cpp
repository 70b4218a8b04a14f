/*
 * Edits vertices and control points through mouse and key messages, then checks the model, the
 * view positions and the undo history. A drag runs as press, move and release with a frame after
 * each, and the pointer positions come from view positions converted to client coordinates.
 * Reading the start object is itself an undo step, so tests compare with the state after set-up,
 * not with an empty history.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "app/frame_loop.h"
#include "fake_platform.h"
#include "geometry/bezier_object.h"
#include "geometry/pipe_curve.h"
#include "io/file_io.h"
#include "io/tds_writer.h"

namespace {

// Two triangles side by side as a 3DS file in a scratch folder.
std::string write_two_triangles(const ScratchDir& dir, float lift) {
    // Four vertices for two triangles, which share an edge. The lift goes into the file name, so
    // 0.5 gives object5.3ds and a second lift does not overwrite it.
    const std::vector<Vec3> v = {{0, 0, lift}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
    const std::vector<Face> f = {{0, 1, 2}, {1, 3, 2}};
    const std::vector<uint8_t> bytes = encode_3ds_object(v, f);
    const std::string text(bytes.begin(), bytes.end());
    return dir.write("object" + std::to_string(int(lift * 10)) + ".3ds", text);
}

std::vector<Vec3> model_of(const Scene& s) {
    return {s.vertices.data(), s.vertices.data() + s.vertex_count};
}

// Compares bytes, so undo must restore each float exactly. The count is tested first, which keeps
// memcmp from running past the shorter model.
bool same(const std::vector<Vec3>& a, const Scene& s) {
    return int(a.size()) == s.vertex_count &&
           std::memcmp(a.data(), s.vertices.data(), a.size() * sizeof(Vec3)) == 0;
}

// The two triangles, read with N, with "edit mesh." on "vert".
struct EditingApp : TestApp {
    ScratchDir dir;
    EditingApp() {
        app.scene.zoom_scale = 100.0f; // the whole object inside the 400 x 500 view
        load_bezier_sets(app.scene.bezier);
        generate_pipe_control_points(app.scene.pipe, app.panel.state(kPipeSegments));
        platform.chooser_answers.push_back(write_two_triangles(dir, 0.5f));
        key('N');
        key('V');
        // One frame with the object and the edit mode in place, so that a test can press on a
        // marker at once.
        frame();
    }
    void frame() {
        RunControl control;
        control.frame_limit = 1;
        run_frame_loop(app, control);
    }
    void control_key(uint32_t k) {
        WindowMessage m;
        m.kind = MessageKind::kKeyDown;
        m.key = k;
        m.control = true;
        process_message(app, m);
    }
    // The client position a press on vertex i's marker takes: the view
    // position plus (1, 30).
    std::pair<int, int> client_of_vertex(int i) const {
        // A vertex at view (99.6, 50.2) rounds to (100, 50) and is pressed at (101, 80).
        const Vec3 v = app.scene.view_vertices[size_t(i)];
        return {int(std::nearbyint(v.x)) + 1, int(std::nearbyint(v.y)) + kStripHeight};
    }
    void drag_vertex(int i, int dx, int dy) {
        const auto [x, y] = client_of_vertex(i);
        drag_from(x, y, dx, dy);
    }
    // Releases where the last move ended, so the pointer is still over the element it carries; a
    // release elsewhere drops the edit, as a test below shows.
    void drag_from(int x, int y, int dx, int dy) {
        press(x, y);
        frame();
        move(x + dx, y + dy);
        frame();
        release(x + dx, y + dy);
        frame();
    }
};

} // namespace

TEST(Editing, DraggedVertexFollowsTheMouseByExactlyItsMove) {
    EditingApp t;
    const Vec3 before = t.app.scene.view_vertices[1];
    t.drag_vertex(1, 10, -4);
    const Vec3 after = t.app.scene.view_vertices[1];
    EXPECT_NEAR(after.x, before.x + 10.0f, 1e-3f);
    EXPECT_NEAR(after.y, before.y - 4.0f, 1e-3f);
    // Depth must stay the same, as a drag moves the vertex parallel to the view plane.
    EXPECT_NEAR(after.z, before.z, 1e-3f);
}

TEST(Editing, CtrlZTakesBackADropAndCtrlYDoesItAgainWhilePlainZDoesNothing) {
    EditingApp t;
    const std::vector<Vec3> before = model_of(t.app.scene);
    t.drag_vertex(0, 12, 5);
    const std::vector<Vec3> moved = model_of(t.app.scene);
    // Stops here if the drag changed nothing, since the undo checks below would then pass without
    // proving anything.
    ASSERT_FALSE(same(before, t.app.scene));
    t.key('Z');
    t.key('Y');
    EXPECT_TRUE(same(moved, t.app.scene));
    t.control_key('Z');
    EXPECT_TRUE(same(before, t.app.scene));
    t.frame();
    t.control_key('Y');
    EXPECT_TRUE(same(moved, t.app.scene));
}

TEST(Editing, CtrlZTakesBackAMergeWithItsCounts) {
    EditingApp t;
    const std::vector<Vec3> before = model_of(t.app.scene);
    const int32_t edges = t.app.scene.edge_count;
    t.platform.chooser_answers.push_back(write_two_triangles(t.dir, 0.7f));
    t.key('M');
    ASSERT_EQ(t.app.scene.vertex_count, 8);
    ASSERT_EQ(t.app.scene.merged_vertex_count, 4);
    t.frame();
    t.control_key('Z');
    EXPECT_TRUE(same(before, t.app.scene));
    EXPECT_EQ(t.app.scene.face_count, 2);
    EXPECT_EQ(t.app.scene.edge_count, edges);
    // Zero, because the object that remains was read with N and not merged.
    EXPECT_EQ(t.app.scene.merged_vertex_count, 0);
    t.frame();
    t.control_key('Y');
    EXPECT_EQ(t.app.scene.merged_vertex_count, 4);
}

TEST(Editing, ReleaseOverEmptySpaceIsNoUndoStep) {
    EditingApp t;
    const size_t steps = t.app.history.undo_steps(); // the read of the object is one
    const std::vector<Vec3> before = model_of(t.app.scene);
    const auto [x, y] = t.client_of_vertex(2);
    t.press(x, y);
    t.frame();
    t.move(x + 30, y + 30);
    t.frame();
    // Jumps 30 right and 90 up from the last move with no move message between.
    t.release(x + 60, y - 60); // the marker went with the mouse, this is empty space
    EXPECT_TRUE(same(before, t.app.scene));
    EXPECT_EQ(t.app.history.undo_steps(), steps);
    // The selection is stored as index + 1, so 0 means none; the next test's press on vertex 0
    // gives 1.
    EXPECT_EQ(t.app.scene.edit_state.selected_vertex, 0u);
}

TEST(Editing, DraggedElementStopsSixPixelsFromTheViewEdges) {
    EditingApp t;
    const auto [x, y] = t.client_of_vertex(0);
    t.press(x, y);
    ASSERT_EQ(t.app.scene.edit_state.selected_vertex, 1u);
    // Left and bottom limits here, right and top with the second move, so two moves cover all four
    // edges.
    t.move(-50, 5000);
    EXPECT_EQ(t.app.scene.edit_state.drag_now.x, 6);
    EXPECT_EQ(t.app.scene.edit_state.drag_now.y, t.app.scene.render_height - 6);
    t.move(5000, -50);
    EXPECT_EQ(t.app.scene.edit_state.drag_now.x, t.app.scene.render_width - 6);
    EXPECT_EQ(t.app.scene.edit_state.drag_now.y, 6);
}

namespace {

// The first control point whose marker is drawn where it lies, that is not
// covered by another: its index, or -1.
int marked_point(const Scene& s, std::span<const Vec3> view) {
    for (size_t k = 0; k < view.size(); ++k) {
        const int x = int(std::nearbyint(view[k].x)), y = int(std::nearbyint(view[k].y));
        // The margin of 10 keeps p - 8 and p + 8 in the same row and inside the buffer.
        if (x < 10 || y < 10 || x >= s.render_width - 10 || y >= s.render_height - 10) continue;
        const size_t p = size_t(y) * size_t(s.render_width) + size_t(x);
        // The buffer holds k + 1 at the point's own marker, and 0 eight pixels to either side
        // shows that no neighbour's marker reaches there.
        if (s.pick_buffer[p] == k + 1 && s.pick_buffer[p + 8] == 0 && s.pick_buffer[p - 8] == 0)
            return int(k);
    }
    return -1;
}

} // namespace

TEST(Editing, BezierControlPointDraggedRebuildsTheSurfaceAndCtrlZTakesItBack) {
    EditingApp t;
    Scene& s = t.app.scene;
    t.key('V'); // "edit mesh." through "face" and "edge" back to "off"
    t.key('V');
    t.key('V');
    t.key('B'); // the teapot
    t.key('E'); // "b.der.edit" on: the net and its points
    t.frame();
    const std::vector<Vec3> mesh_before = model_of(s);
    // A copy, since the drag changes the set itself.
    const std::vector<Vec3> points_before = s.bezier.sets[kBezierPot].points;
    const int k = marked_point(s, s.bezier.view_points);
    ASSERT_GE(k, 0);
    const Vec3 at = s.bezier.view_points[size_t(k)];
    t.drag_from(int(std::nearbyint(at.x)) + 1, int(std::nearbyint(at.y)) + kStripHeight, 0, 15);
    EXPECT_EQ(s.edit_state.selected_control_point, 0u);
    // A reference, so that the comparison after Ctrl+Z reads the restored points.
    const std::vector<Vec3>& points = s.bezier.sets[kBezierPot].points;
    // 12 is the size in bytes of a Vec3 of three floats.
    EXPECT_NE(std::memcmp(points.data(), points_before.data(), 12 * points.size()), 0);
    EXPECT_FALSE(same(mesh_before, s));
    t.control_key('Z');
    EXPECT_TRUE(same(mesh_before, s));
    EXPECT_EQ(std::memcmp(points.data(), points_before.data(), 12 * points.size()), 0);
}

TEST(Editing, PipeControlPointLandsWhereItWasReleasedAndFaceKindPicksNothing) {
    EditingApp t;
    Scene& s = t.app.scene;
    t.key('P'); // "Long pipe" on "edit"; "edit mesh." stays on "vert"
    t.frame();
    const std::span<const Vec3> view = pipe_view_points(s.pipe);
    const int k = marked_point(s, view);
    ASSERT_GE(k, 0);
    // Copied out of the span, which views storage that the drag will change.
    const Vec3 before = view[size_t(k)];
    const int x = int(std::nearbyint(before.x)) + 1, y = int(std::nearbyint(before.y)) + 30;
    t.drag_from(x, y, -9, 7);
    const Vec3 after = pipe_view_points(s.pipe)[size_t(k)];
    EXPECT_NEAR(after.x, before.x - 9.0f, 1e-3f);
    EXPECT_NEAR(after.y, before.y + 7.0f, 1e-3f);
    EXPECT_NEAR(after.z, before.z, 1e-3f);

    t.key('V'); // "face"
    t.frame();
    const Vec3 face_kind_before = pipe_view_points(s.pipe)[size_t(k)];
    // Starts where the first drag dropped the point, so the press does land on it and only the
    // "face" kind keeps it from being picked.
    t.drag_from(x - 9, y + 7, 20, 0);
    const Vec3 still = pipe_view_points(s.pipe)[size_t(k)];
    // Exact bytes instead of a tolerance: the point must not have moved at all.
    EXPECT_EQ(std::memcmp(&still, &face_kind_before, sizeof(Vec3)), 0);
}
