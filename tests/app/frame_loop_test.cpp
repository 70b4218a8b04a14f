#include "app/frame_loop.h"

#include <gtest/gtest.h>

#include "app/app.h"
#include "app/script_runner.h"
#include "app/startup.h"
#include "pipeline/render_modes.h"
#include "started_app.h"
#include "test_platform.h"

namespace {

struct RotationCase {
    int rotary, run_stop, edit_mesh, long_pipe;
    uint32_t rotate_delta;
    int start[3]; // y, x, z
    int expected[3];
};

TEST(AdvanceRotation, FollowsRotaryRunStopEditAndCustomDrag) {
    const RotationCase cases[] = {
        {0, 1, 0, 0, 0, {255, 7, 9}, {0, 7, 9}},        // y wraps at 256
        {1, 1, 0, 0, 0, {3, 7, 9}, {3, 8, 9}},          // x keeps y
        {2, 1, 0, 0, 0, {3, 7, 255}, {3, 7, 0}},        // z
        {0, 0, 0, 0, 0, {3, 7, 9}, {3, 7, 9}},          // "stop"
        {0, 1, 2, 0, 0, {3, 7, 9}, {3, 7, 9}},          // editing the mesh
        {3, 1, 0, 0, 0x00050102, {3, 7, 9}, {5, 2, 9}}, // "cust": y high, x low
        {3, 1, 0, 0, 0x01050203, {3, 7, 9}, {5, 3, 9}}, // mod 256 of each half
        {0, 1, 0, 1, 0x00040001, {3, 7, 9}, {4, 1, 9}}, // pipe editor always drags
    };
    for (const RotationCase& c : cases) {
        App app;
        app.panel.button(kRotary).state = uint8_t(c.rotary);
        app.panel.button(kRunStop).state = uint8_t(c.run_stop);
        app.panel.button(kEditMesh).state = uint8_t(c.edit_mesh);
        app.panel.button(kLongPipe).state = uint8_t(c.long_pipe);
        app.input.rotate_delta = c.rotate_delta;
        app.scene.angle_y = c.start[0];
        app.scene.angle_x = c.start[1];
        app.scene.angle_z = c.start[2];
        advance_rotation(app);
        EXPECT_EQ(app.scene.angle_y, c.expected[0]) << "rotary " << c.rotary;
        EXPECT_EQ(app.scene.angle_x, c.expected[1]) << "rotary " << c.rotary;
        EXPECT_EQ(app.scene.angle_z, c.expected[2]) << "rotary " << c.rotary;
    }
}

using FrameLoop = StartedApp;

TEST_F(FrameLoop, ShowsViewPanelAndModeNameEachFrame) {
    std::fill_n(app.scene.panel_bitmap.data(), kPanelWidth * kPanelHeight, 0x00FF00u);
    RunControl control;
    control.frame_limit = 3;
    EXPECT_EQ(run_frame_loop(app, control), 0);
    EXPECT_EQ(control.frames_drawn, 3u);
    EXPECT_EQ(app.scene.angle_y, 3); // "rotary" y, "run "
    EXPECT_EQ(platform.pixel(400, 0), 0x00FF00u);
    EXPECT_EQ(platform.pixel(799, 249), 0x00FF00u);
    EXPECT_EQ(platform.pixel(399, 0), 0u);
    EXPECT_EQ(platform.pixel(400, 250), 0u); // the statistics begin below the panel

    // the mode name has ink in its 36-character cell at (10, 10) only
    bool ink = false;
    for (int y = 10; y < 26; ++y)
        for (int x = 10; x < 10 + 8 * kModeNameLength; ++x) ink |= platform.pixel(x, y) != 0;
    EXPECT_TRUE(ink);
    EXPECT_EQ(platform.pixel(9, 12), 0u);
}

TEST_F(FrameLoop, PausesOnlyWhileIdleAndNotEditing) {
    const struct { int speed, edit_mesh, pauses; } cases[] = {{0, 0, 4}, {1, 0, 0}, {0, 1, 0}};
    for (const auto& c : cases) {
        app.panel.button(kSpeed).state = uint8_t(c.speed);
        app.panel.button(kEditMesh).state = uint8_t(c.edit_mesh);
        platform.pauses = 0;
        RunControl control;
        control.frame_limit = 4;
        run_frame_loop(app, control);
        EXPECT_EQ(platform.pauses, c.pauses) << c.speed << " " << c.edit_mesh;
    }
}

TEST_F(FrameLoop, EscapeAndWindowCloseEndTheLoopWithStatusZero) {
    for (MessageKind kind : {MessageKind::kKeyDown, MessageKind::kDestroy}) {
        WindowMessage message;
        message.kind = kind;
        message.key = kVkEscape;
        dispatch_message(app, message);
        RunControl control;
        control.frame_limit = 100;
        EXPECT_EQ(run_frame_loop(app, control), 0);
        EXPECT_EQ(control.frames_drawn, 1u); // the quit is the first pass's message
    }
}

TEST_F(FrameLoop, OtherKeysDoNotQuit) {
    WindowMessage message;
    message.kind = MessageKind::kKeyDown;
    message.key = 'N';
    dispatch_message(app, message);
    EXPECT_FALSE(platform.peek_message());
}

TEST_F(FrameLoop, QuitMessageCodeBecomesTheStatus) {
    platform.post_quit(7);
    RunControl control;
    EXPECT_EQ(run_frame_loop(app, control), 7);
}

TEST_F(FrameLoop, ScriptedQuitComesAfterTheFramesBeforeIt) {
    std::vector<ScriptCommand> commands(2);
    commands[0].action = ScriptAction::kFrames;
    commands[0].count = 4;
    commands[1].action = ScriptAction::kQuit;
    ScriptRunner script(std::move(commands));
    RunControl control;
    control.script = &script;
    EXPECT_EQ(run_frame_loop(app, control), 0);
    // frame 1, four frames of "frames 4", Escape after frame 5, quit seen after frame 6
    EXPECT_EQ(control.frames_drawn, 6u);
}

TEST_F(FrameLoop, HeadlessRunEndsWhenTheScriptIsUsedUp) {
    std::vector<ScriptCommand> commands(1);
    commands[0].action = ScriptAction::kFrames;
    commands[0].count = 2;
    ScriptRunner script(std::move(commands));
    RunControl control;
    control.script = &script;
    control.end_with_script = true;
    EXPECT_EQ(run_frame_loop(app, control), 0);
    EXPECT_EQ(control.frames_drawn, 3u);
}

TEST_F(FrameLoop, ZeroFrameLimitDrawsNothing) {
    RunControl control;
    control.frame_limit = 0;
    EXPECT_EQ(run_frame_loop(app, control), 0);
    EXPECT_EQ(control.frames_drawn, 0u);
}

// A platform with messages of the window's own waiting before the first pass.
class BusyPlatform : public RecordingPlatform {
  public:
    using RecordingPlatform::RecordingPlatform;
    void queue(const WindowMessage& message) { queue_.push_back(message); }
};

// Regression: messages of the window (a mouse move as the pointer enters, a
// resize, a key of the user's) each took a pass from the script, so a script
// in the window ran frames ahead of the same script headless.
TEST(ScriptedFrameLoop, KeepsItsPaceWhateverTheWindowSends) {
    const auto run = [](bool busy) {
        StartedOn<BusyPlatform> started;
        App& app = started.app;
        BusyPlatform& platform = started.platform;
        if (busy) {
            WindowMessage m;
            m.kind = MessageKind::kMouseMove;
            platform.queue(m);
            m.kind = MessageKind::kKeyDown;
            m.key = kVkF1 + 11; // F12: "rotary" to "x"
            platform.queue(m);
            m = WindowMessage{};
            m.kind = MessageKind::kResize;
            m.width = 800;
            m.height = 630;
            platform.queue(m);
        }
        std::string error;
        std::vector<ScriptCommand> commands;
        EXPECT_TRUE(parse_script("frames 2\nkey F11\nframes 3\n", commands, error));
        ScriptRunner script(std::move(commands));
        RunControl control;
        control.script = &script;
        control.end_with_script = true;
        EXPECT_EQ(run_frame_loop(app, control), 0);
        const int result[3] = {app.scene.angle_y, app.scene.angle_x, int(control.frames_drawn)};
        EXPECT_EQ(app.panel.state(kRotary), 0); // the user's F12 was dropped
        return std::vector<int>(result, result + 3);
    };
    const std::vector<int> quiet = run(false);
    EXPECT_EQ(quiet, (std::vector<int>{3, 0, 7}));
    EXPECT_EQ(run(true), quiet);
}

} // namespace
