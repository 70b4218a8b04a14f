#include <gtest/gtest.h>

#include "fake_platform.h"

namespace {

struct CustomRotationApp : TestApp {
    CustomRotationApp() {
        for (int i = 0; i < 3; ++i) key(kVkF1 + 11); // "rotary" to "cust"
    }
};

} // namespace

TEST(CustomRotation, DragSetsQuarterDistancesAndReleaseKeepsThem) {
    CustomRotationApp t;
    t.press(100, 200);
    t.move(140, 180);
    EXPECT_EQ(mouse_x(t.app.input.rotate_delta), 10);
    // -20 in 16 bits shifted right by 2 as unsigned
    EXPECT_EQ(uint16_t(t.app.input.rotate_delta >> 16), uint16_t(0xFFEC) >> 2);
    t.release(140, 180);
    EXPECT_EQ(t.app.input.rotate_origin, 0u);
    const uint32_t kept = t.app.input.rotate_delta;
    t.move(300, 300);
    EXPECT_EQ(t.app.input.rotate_delta, kept);
}

TEST(CustomRotation, PressAtClientXZeroStartsNoDrag) {
    CustomRotationApp t;
    t.press(0, 200);
    t.move(40, 200);
    EXPECT_EQ(t.app.input.rotate_delta, 0u);
}

TEST(TextureArea, CornerDragStopsSixPixelsFromTheViewEdges) {
    TestApp t; // "set t.area" starts "off "; switch it on
    t.key('W');
    const Scene& s = t.app.scene;
    // corner a's handle bit (2k + 2) under view pixel (10, 10)
    const size_t p = size_t(10 * s.render_width + 10);
    t.app.scene.handle_mask[p / 4] = uint8_t(1u << (2 * (p % 4) + 2));
    t.press(11, 40);
    ASSERT_EQ(t.app.input.tex_area_handle, 2);
    t.move(-50, 5000);
    EXPECT_EQ(t.app.input.tex_area_corner_a[0], 6.0f);
    EXPECT_EQ(t.app.input.tex_area_corner_a[1], float(s.render_height - 6));
    t.release(0, 0);
    EXPECT_EQ(t.app.input.tex_area_handle, 0);
}

TEST(TextureArea, HandleBitsOfTheLastPixelOfAByteReachIntoTheNext) {
    TestApp t;
    t.key('W');
    const Scene& s = t.app.scene;
    const size_t p = size_t(20 * s.render_width + 11); // p mod 4 = 3
    ASSERT_EQ(p % 4, 3u);
    t.app.scene.handle_mask[p / 4] = 0x80; // bit 2k + 1 = 7: corner b
    t.press(12, 50);
    EXPECT_EQ(t.app.input.tex_area_handle, 1);
    t.release(12, 50);
    t.app.scene.handle_mask[p / 4 + 1] = 0x01; // bit 2k + 2 = 8: corner a wins
    t.press(12, 50);
    EXPECT_EQ(t.app.input.tex_area_handle, 2);
}

TEST(TextureScroll, RightDragToTheRightMovesTheTextureRight) {
    TestApp t;
    Scene& s = t.app.scene;
    s.texture_image[100 * 512 + 100] = 0xABCDEF;
    t.send(MessageKind::kRightDown, 50, 50);
    t.move(53, 50);
    t.send(MessageKind::kRightUp, 53, 50);
    t.move(60, 50); // no longer held
    EXPECT_EQ(s.texture_image[100 * 512 + 103], 0xABCDEFu);
    EXPECT_EQ(t.app.input.texture_drag_active, 0);
}

TEST(WindowClose, DestroyRequestsQuitWithZero) {
    TestApp t;
    t.send(MessageKind::kDestroy);
    EXPECT_EQ(t.platform.quit_code, 0);
}

// Each notch of the wheel does what F3 (up) or F4 (down) does, limits
// included, and Home brings the start zoom back.
TEST(Wheel, NotchesZoomAsTheZoomKeysAndHomeFitsTheObjectAgain) {
    for (const int steps : {3, -2, 40, -40}) {
        TestApp wheel, keys;
        wheel.app.scene.zoom_scale = keys.app.scene.zoom_scale = 100.0f;
        WindowMessage m;
        m.kind = MessageKind::kWheel;
        m.wheel_steps = steps;
        process_message(wheel.app, m);
        for (int i = 0; i < std::abs(steps); ++i) keys.key(steps > 0 ? kVkF1 + 2 : kVkF1 + 3);
        EXPECT_EQ(wheel.app.scene.zoom_scale, keys.app.scene.zoom_scale) << steps;
        EXPECT_NE(wheel.app.scene.zoom_scale, 100.0f) << steps;
        EXPECT_EQ(wheel.state(kZoomIn), keys.state(kZoomIn)) << steps;
        EXPECT_EQ(wheel.state(kZoomOut), keys.state(kZoomOut)) << steps;
        wheel.key(kVkHome);
        EXPECT_EQ(wheel.app.scene.zoom_scale, 250.0f)
            << steps; // floor(500 / 2) of the 800 x 600 screen
    }
}
