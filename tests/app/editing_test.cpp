#include <gtest/gtest.h>

#include <cstring>

#include "app/frame_loop.h"
#include "fake_platform.h"
#include "io/file_io.h"
#include "io/tds_writer.h"

namespace {

// Two triangles side by side as a 3DS file in a scratch folder.
std::string write_two_triangles(const ScratchDir& dir, float lift) {
    const std::vector<Vec3> v = {{0, 0, lift}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
    const std::vector<Face> f = {{0, 1, 2}, {1, 3, 2}};
    const std::vector<uint8_t> bytes = encode_3ds_object(v, f);
    const std::string text(bytes.begin(), bytes.end());
    return dir.write("object" + std::to_string(int(lift * 10)) + ".3ds", text);
}

std::vector<Vec3> model_of(const Scene& s) {
    return {s.vertices.data(), s.vertices.data() + s.vertex_count};
}

bool same(const std::vector<Vec3>& a, const Scene& s) {
    return int(a.size()) == s.vertex_count &&
           std::memcmp(a.data(), s.vertices.data(), a.size() * sizeof(Vec3)) == 0;
}

// The two triangles, read with N, with "edit mesh." on "vert".
struct EditingApp : TestApp {
    ScratchDir dir;
    EditingApp() {
        app.scene.zoom_scale = 100.0f; // the whole object inside the 400 x 500 view
        platform.chooser_answers.push_back(write_two_triangles(dir, 0.5f));
        key('N');
        key('V');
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
        const Vec3 v = app.scene.view_vertices[size_t(i)];
        return {int(std::nearbyint(v.x)) + 1, int(std::nearbyint(v.y)) + kStripHeight};
    }
    void drag_vertex(int i, int dx, int dy) {
        const auto [x, y] = client_of_vertex(i);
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
    EXPECT_NEAR(after.z, before.z, 1e-3f);
}

TEST(Editing, CtrlZTakesBackADropAndCtrlYDoesItAgainWhilePlainZDoesNothing) {
    EditingApp t;
    const std::vector<Vec3> before = model_of(t.app.scene);
    t.drag_vertex(0, 12, 5);
    const std::vector<Vec3> moved = model_of(t.app.scene);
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
    t.release(x + 60, y - 60); // the marker went with the mouse, this is empty space
    EXPECT_TRUE(same(before, t.app.scene));
    EXPECT_EQ(t.app.history.undo_steps(), steps);
    EXPECT_EQ(t.app.scene.edit_state.selected_vertex, 0u);
}

TEST(Editing, DraggedElementStopsSixPixelsFromTheViewEdges) {
    EditingApp t;
    const auto [x, y] = t.client_of_vertex(0);
    t.press(x, y);
    ASSERT_EQ(t.app.scene.edit_state.selected_vertex, 1u);
    t.move(-50, 5000);
    EXPECT_EQ(t.app.scene.edit_state.drag_now.x, 6);
    EXPECT_EQ(t.app.scene.edit_state.drag_now.y, t.app.scene.render_height - 6);
    t.move(5000, -50);
    EXPECT_EQ(t.app.scene.edit_state.drag_now.x, t.app.scene.render_width - 6);
    EXPECT_EQ(t.app.scene.edit_state.drag_now.y, 6);
}
