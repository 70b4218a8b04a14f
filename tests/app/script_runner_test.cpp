/*
 * Checks how a parsed script is turned into window messages, one call of next_message for each
 * pass of the frame loop. Waiting lines give passes without a message, while stats and snapshots
 * are carried out on the way to the next message. Chooser answers take a separate path through
 * take_answer, which shares the position in the script with next_message, so the order of the
 * calls decides which line is used.
 */
#include "app/script_runner.h"

#include <gtest/gtest.h>

#include "app/app.h"
#include "app/startup.h"
#include "started_app.h"
#include "test_platform.h"

namespace {

std::vector<ScriptCommand> parse(const char* text) {
    std::vector<ScriptCommand> commands;
    std::string error;
    EXPECT_TRUE(parse_script(text, commands, error)) << error;
    return commands;
}

// What one pass should give; kind and key_or_position are not looked at when message is false.
struct Step {
    bool message;
    MessageKind kind;
    uint32_t key_or_position;
};

TEST(ScriptRunner, HandsOverOneMessageAPassAndWaitsOutFrames) {
    App app;
    ScriptRunner runner(parse("key A\nclick 5 6\nframes 3\nframes 0\nmove 7 8\nquit"));
    // A click becomes a press and a release at the same point, "frames 3" becomes three empty
    // passes, "frames 0" takes no pass at all, and "quit" arrives as the Escape key.
    const Step expected[] = {
        {true, MessageKind::kKeyDown, 'A'},
        {true, MessageKind::kLeftDown, pack_mouse(5, 6)},
        {true, MessageKind::kLeftUp, pack_mouse(5, 6)},
        {false, MessageKind::kQuit, 0},
        {false, MessageKind::kQuit, 0},
        {false, MessageKind::kQuit, 0},
        {true, MessageKind::kMouseMove, pack_mouse(7, 8)},
        {true, MessageKind::kKeyDown, kVkEscape},
    };
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_FALSE(runner.finished()) << i;
        const auto message = runner.next_message(app);
        ASSERT_EQ(message.has_value(), expected[i].message) << i;
        if (!message) continue;
        EXPECT_EQ(message->kind, expected[i].kind) << i;
        const bool key = message->kind == MessageKind::kKeyDown;
        EXPECT_EQ(key ? message->key : message->position, expected[i].key_or_position) << i;
    }
    // The runner reports its end only after a call that finds nothing more, not together with the
    // last message.
    EXPECT_FALSE(runner.next_message(app));
    EXPECT_TRUE(runner.finished());
}

TEST(ScriptRunner, ChooserTakesAnAnswerMetAlreadyOrTheNextOneAhead) {
    App app;
    ScriptRunner runner(parse("open first.asc\nkey N\nkey M\nopen second.3ds\ncancel\nkey A"));
    std::optional<std::string> answer;
    EXPECT_EQ(runner.next_message(app)->key, uint32_t('N')); // "open first.asc" met on the way
    ASSERT_TRUE(runner.take_answer(answer));
    EXPECT_EQ(answer, "first.asc");
    EXPECT_EQ(runner.next_message(app)->key, uint32_t('M'));
    ASSERT_TRUE(runner.take_answer(answer)); // looks ahead past the key
    EXPECT_EQ(answer, "second.3ds");
    EXPECT_EQ(runner.next_message(app)->key, uint32_t('A')); // the used line is skipped
    ASSERT_TRUE(runner.take_answer(answer));                 // "cancel" met on the way
    EXPECT_FALSE(answer);
    // False means that the script has no answer left. A "cancel" line differs: it returns true and
    // leaves the answer empty.
    EXPECT_FALSE(runner.take_answer(answer));
}

TEST(ScriptRunner, StatsAndSnapshotsRunAtOnce) {
    StartedOn<RecordingPlatform> started;
    App& app = started.app;
    const ScratchDir& dir = started.dir;
    const std::string good = (dir.path() / "a.png").string();
    const std::string bad = (dir.path() / "no-such-folder" / "b.png").string();
    ScriptRunner runner(
        parse(("stats\nsnapshot " + good + "\nsnapshot " + bad + "\nkey B").c_str()));
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    // This one call runs all three lines before "key B". The snapshot that cannot be written is
    // reported and remembered, but does not stop the script.
    EXPECT_EQ(runner.next_message(app)->key, uint32_t('B'));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "vertices 3 faces 1 edges 3 mode 19\n");
    EXPECT_NE(testing::internal::GetCapturedStderr().find(bad), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(good));
    EXPECT_FALSE(runner.all_snapshots_written());
}

} // namespace
