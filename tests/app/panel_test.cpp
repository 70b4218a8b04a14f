/*
 * Drives the control panel through the window procedure, by key and by mouse, then compares button
 * states, zoom and requests to the platform. Either way one button's state goes up by one, modulo
 * its state_count, and its command runs; with the mouse this waits for the release. Hit testing
 * and drawing are also called directly in the panel's own coordinates, while clicks use
 * button_point(), which adds the panel's offset at the right of the screen.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "app/panel.h"
#include "fake_platform.h"
#include "mesh/object_file.h"
#include "mesh/prepare_object.h"
#include "test_platform.h"

TEST(PanelKeys, KeyAdvancesStateAndWraps) {
    TestApp t;
    for (int i = 0; i < 2; ++i) t.key(kVkSpace); // dr. model 19 -> 20 -> 0
    EXPECT_EQ(t.state(kDrawModel), 0);
    for (int i = 0; i < 255; ++i) t.key('U');
    EXPECT_EQ(t.state(kRandomShadow), 0);
    t.key('U');
    EXPECT_EQ(t.state(kRandomShadow), 1);
}

TEST(PanelKeys, FirstMatchWinsForSharedKeys) {
    TestApp t;
    t.key('I');
    t.key('F');
    t.key('H');
    EXPECT_EQ(t.state(kPipeSegments), 3);
    EXPECT_EQ(t.state(kPipeBezierBspline), 0);
    EXPECT_EQ(t.state(kPipeQuality), 0);
    EXPECT_EQ(t.state(kDisplacementFactor), 1);
    EXPECT_EQ(t.state(kTriDispWholePos), 0);
    EXPECT_EQ(t.state(kRemoveUnused), 1);
    EXPECT_EQ(t.state(kNextMergeEdit), 1);
}

TEST(PanelKeys, UpArrowAndUnknownKeysChangeNothingAndCommandIdIsCleared) {
    TestApp t;
    const Panel before = t.app.panel;
    t.key(kVkUp);
    t.key('Z');
    for (int i = 0; i < kButtonCount; ++i)
        EXPECT_EQ(t.app.panel.button_table[size_t(i)].state, before.button_table[size_t(i)].state);
    EXPECT_EQ(t.app.panel.command_id, 0);
}

// The steps are factors of 1.2 and 0.8, so they do not cancel: 100 * 1.2 = 120, then 120 * 0.8 =
// 96.
TEST(PanelKeys, KeypadPlusZoomsInAndKeypadMinusZoomsOut) {
    TestApp t;
    t.app.scene.zoom_scale = 100.0f;
    t.key(kVkAdd);
    EXPECT_FLOAT_EQ(t.app.scene.zoom_scale, 120.0f);
    t.key(kVkSubtract);
    EXPECT_FLOAT_EQ(t.app.scene.zoom_scale, 96.0f);
}

TEST(PanelKeys, EscapeRequestsQuitWithZero) {
    TestApp t;
    t.key(kVkEscape);
    // quit_code starts at -1, so 0 shows that a quit was really posted.
    EXPECT_EQ(t.platform.quit_code, 0);
}

// "rotary" answers for x 2 to 84 and y 2 to 19; its far corner (85, 20) is outside, although the
// outline is drawn through it. The row below answers at y 22, and the gap between belongs to no
// button.
TEST(PanelHit, EdgesX2AndY2AreOutside) {
    Panel panel;
    EXPECT_EQ(panel_hit(panel, 2, 2)->id, kRotary);
    EXPECT_EQ(panel_hit(panel, 84, 19)->id, kRotary);
    EXPECT_EQ(panel_hit(panel, 85, 5), nullptr);
    EXPECT_EQ(panel_hit(panel, 5, 20), nullptr);
    EXPECT_EQ(panel_hit(panel, 5, 22)->id, kMotionBlur);
    EXPECT_EQ(panel_hit(panel, 339, 199)->id, kNormalCare);
    EXPECT_EQ(panel_hit(panel, 350, 10), nullptr);
}

TEST(PanelMouse, ReleaseOnAnotherButtonRunsNothingUntilReleaseOnTheFirst) {
    TestApp t;
    auto [zx, zy] = t.button_point(kZoomIn);
    auto [bx, by] = t.button_point(kBumps);
    t.app.scene.zoom_scale = 100.0f;
    t.press(zx, zy);
    EXPECT_EQ(t.app.panel.button(kZoomIn).highlight, 1);
    t.release(bx, by);
    EXPECT_EQ(t.state(kZoomIn), 0);
    EXPECT_EQ(t.state(kBumps), 0);
    EXPECT_FLOAT_EQ(t.app.scene.zoom_scale, 100.0f);
    t.release(zx, zy);
    EXPECT_EQ(t.state(kZoomIn), 1);
    EXPECT_FLOAT_EQ(t.app.scene.zoom_scale, 120.0f);
    EXPECT_EQ(t.app.panel.button(kZoomIn).highlight, 0);
}

TEST(PanelDraw, OutlinesAreGreenAndLabelsWhite) {
    TestApp t;
    draw_panel(t.app);
    const uint32_t* p = t.app.scene.panel_bitmap.data();
    EXPECT_EQ(p[2 * kPanelWidth + 2], 0x00FF00u);   // corner of "rotary"
    EXPECT_EQ(p[20 * kPanelWidth + 85], 0x00FF00u); // (x2, y2) is drawn
    EXPECT_EQ(p[21 * kPanelWidth + 40], 0u);        // the gap between rows
    int white = 0;
    for (int y = 2; y < 18; ++y)
        for (int x = 5; x < 85; ++x) white += p[y * kPanelWidth + x] == 0xFFFFFFu;
    EXPECT_GT(white, 20); // "rotary" is written
    ASSERT_FALSE(t.platform.presents.empty());
    EXPECT_EQ(t.platform.presents.back().x, 800 - kPanelWidth);
}

namespace {

// An App with an object loaded from a file, in a scratch folder of its own
// (so that "save obj." writes there).
struct ObjectApp : TestApp {
    std::filesystem::path folder;
    // Set by its initializer before the constructor body changes the working folder, so it holds
    // the folder the destructor goes back to.
    std::filesystem::path previous = std::filesystem::current_path();
    ObjectApp() {
        const char* test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        folder = std::filesystem::temp_directory_path() / (std::string("lumenora_") + test);
        std::filesystem::create_directories(folder);
        std::filesystem::current_path(folder);
        std::vector<uint8_t> bytes(kTriangleAsc, kTriangleAsc + std::strlen(kTriangleAsc));
        EXPECT_EQ(load_object(app.scene, bytes), LoadResult::kLoaded);
        prepare_object(app.scene, app.panel.state(kTexMapping), false);
    }
    ~ObjectApp() { std::filesystem::current_path(previous); }
    std::vector<uint8_t> states() const {
        std::vector<uint8_t> s;
        for (const ControlButton& b : app.panel.button_table) s.push_back(b.state);
        return s;
    }
};

} // namespace

TEST(PanelMouse, EveryButtonClickAdvancesExactlyItsOwnState) {
    // chooser_answers is empty, so a button that asks for a file gets no answer and the loop goes
    // on.
    ObjectApp t;
    for (int id = 1; id <= kButtonCount; ++id) {
        std::vector<uint8_t> expected = t.states();
        const ControlButton& b = t.app.panel.button(ButtonId(id));
        // Ids start at 1 and the vector at 0. "dr. model" has 21 states and starts at 19, so its
        // click is expected to give (19 + 1) % 21 = 20.
        expected[size_t(id) - 1] = uint8_t((b.state + 1) % b.state_count);
        auto [x, y] = t.button_point(ButtonId(id));
        t.press(x, y);
        t.release(x, y);
        EXPECT_EQ(t.states(), expected) << "button " << id;
        EXPECT_EQ(t.app.panel.command_id, 0);
    }
}

TEST(PanelKeys, EveryKeyOfTheTableAdvancesTheFirstButtonWithIt) {
    ObjectApp t;
    // The loop's range refers to a member of the temporary Panel, which keeps that Panel alive
    // until the loop ends.
    for (const ControlButton& b : Panel().button_table) {
        if (b.key == 0x16) continue; // not a character key; tested with the placement panel
        std::vector<uint8_t> expected = t.states();
        const ControlButton* first = nullptr;
        for (const ControlButton& c : t.app.panel.button_table)
            if (!first && (c.key == b.key || c.second_key == b.key)) first = &c;
        // The search reaches the button at b's own place at the latest, so first is not null here.
        // When an earlier button has the same key, as its first or second one, that button is
        // expected to move and b is not.
        expected[size_t(first->id) - 1] = uint8_t((first->state + 1) % first->state_count);
        t.key(uint32_t(uint16_t(b.key)));
        EXPECT_EQ(t.states(), expected) << "key " << b.key;
    }
}
