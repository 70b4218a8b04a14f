/*
 * Drives the placement panel with simulated keys and mouse events, then checks its pixels, the
 * grabbed handle and the merge values in the scene. The tests start from a PlacementApp, which has
 * already switched the panel on, and turn panel points into client positions before they press or
 * move. The last test goes on to render frames and measures how wide the merged object comes out.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "app/placement.h"
#include "fake_platform.h"
#include "io/tds_writer.h"
#include "mesh/object_file.h"
#include "mesh/prepare_object.h"
#include "pipeline/render_frame.h"

namespace {

// Client position of panel point (px, py) on the 800 x 600 test screen.
int client_x(int px) {
    return 800 - kPlacementSize + px;
}
int client_y(int py) {
    // The panel touches the bottom edge of the screen, so panel y 200 is client y 300 and a
    // negative py lies above the panel.
    return 600 - 500 + py;
}

struct PlacementApp : TestApp {
    PlacementApp() {
        key(0x16); // "NextM edit" on: draws the panel
    }
};

} // namespace

TEST(PlacementPanel, HandleSquareLiesLeftOfItsPoint) {
    PlacementApp t;
    const uint32_t* p = t.app.scene.placement_panel.data();
    // Pixels are indexed row * width + column. The top byte holds the handle number, 1 here and 3
    // at column 387, while the background has 0xFF there.
    EXPECT_EQ(p[200 * kPlacementSize + 195], 0x0100FFFFu);
    EXPECT_EQ(p[202 * kPlacementSize + 199], 0x0100FFFFu);
    EXPECT_EQ(p[200 * kPlacementSize + 200], 0xFF1F1F1Fu);
    EXPECT_EQ(p[203 * kPlacementSize + 197], 0xFF1F1F1Fu);
    EXPECT_EQ(p[200 * kPlacementSize + 387] >> 24, 3u);
}

TEST(PlacementPanel, PressOnBackgroundOrOutsideGrabsNothing) {
    PlacementApp t;
    t.press(client_x(100), client_y(100));
    EXPECT_EQ(t.app.placement.placement_handle, 0);
    t.press(client_x(-5), client_y(200));
    EXPECT_EQ(t.app.placement.placement_handle, 0);
}

TEST(PlacementPanel, HandleThreeDragSetsScaleUnlimited) {
    struct Case {
        int py;
        int16_t scale;
    };
    // The -20 case drags above the panel: the scale follows the pointer's y without a clamp, even
    // below zero.
    for (Case c : {Case{400, 400}, Case{0, 0}, Case{-20, -20}}) {
        PlacementApp t;
        t.press(client_x(387), client_y(200));
        ASSERT_EQ(t.app.placement.placement_handle, 3);
        t.move(client_x(300), client_y(c.py));
        EXPECT_EQ(t.app.scene.merge_scale, c.scale);
        t.release(client_x(300), client_y(c.py));
        EXPECT_EQ(t.app.placement.placement_handle, 0);
    }
}

TEST(PlacementPanel, HandleOneSetsPositionAndHandleTwoDepth) {
    PlacementApp t;
    t.press(client_x(197), client_y(200));
    t.move(client_x(250), client_y(150));
    EXPECT_EQ(t.app.scene.merge_position[0], 250);
    EXPECT_EQ(t.app.scene.merge_position[1], 150);
    // Ends the first drag, wherever the pointer is, before handle 2 is pressed.
    t.release(0, 0);
    t.press(client_x(2), client_y(200));
    t.move(client_x(2), client_y(320));
    EXPECT_EQ(t.app.scene.merge_position[2], 320);
}

TEST(PlacementPanel, OffStateIgnoresPresses) {
    PlacementApp t;
    t.key(0x16); // back to "off "
    t.press(client_x(387), client_y(200));
    EXPECT_EQ(t.app.placement.placement_handle, 0);
}

namespace {

// The x extent of the last `count` view vertices after one frame.
float merged_extent(App& app, int count) {
    render_frame(app.scene, app.panel);
    const Vec3* v = app.scene.view_vertices.data();
    float lo = 1e30f, hi = -1e30f;
    // Merged vertices follow those of the first object: with 3 + 3 vertices, a count of 3 reads
    // indices 3 to 5.
    for (int i = app.scene.vertex_count - count; i < app.scene.vertex_count; ++i) {
        lo = std::min(lo, v[i].x);
        hi = std::max(hi, v[i].x);
    }
    return hi - lo;
}

} // namespace

TEST(PlacementPanel, HandleThreeScalesTheMergedObjectInTheFrame) {
    PlacementApp t;
    const std::vector<Vec3> v = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    const std::vector<Face> f = {{0, 1, 2}};
    std::vector<uint8_t> bytes = encode_3ds_object(v, f);
    ASSERT_EQ(load_object(t.app.scene, bytes), LoadResult::kLoaded);
    ASSERT_EQ(open_object_bytes(t.app.scene, bytes, true), LoadResult::kLoaded);
    prepare_object(t.app.scene, t.app.panel.state(kTexMapping), false);
    t.app.scene.zoom_scale = 100.0f;
    const float unplaced = merged_extent(t.app, 3);
    // A width near zero would let the ratio checks below pass without proving anything.
    ASSERT_GT(unplaced, 10.0f);
    t.press(client_x(387), client_y(200));
    t.move(client_x(387), client_y(400));
    // The width is proportional to the dragged y, with 200 as neutral: 400 / 200 doubles it and 0
    // flattens it.
    EXPECT_FLOAT_EQ(merged_extent(t.app, 3), 2 * unplaced);
    t.move(client_x(387), client_y(0));
    EXPECT_FLOAT_EQ(merged_extent(t.app, 3), 0.0f);
}
