/*
 * Checks the script parser on text alone, without a running program. Valid text must give one
 * command per meaningful line, with its values and line number, and a bad line must make the parse
 * fail with an error that starts with that line's number. Key names are also tested directly
 * through key_code_from_name. The last test cuts a script at every length to show that the parser
 * keeps within the text it is given.
 */
#include "app/script.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "app/platform.h"

namespace {

TEST(Script, ReadsEveryLineKindAndSkipsCommentsAndBlanks) {
    const char* text = "# a comment\n"
                       "key SPACE\n"
                       "\n"
                       "  press 10 20   # trailing comment\n"
                       "release 11 21\n"
                       "rpress 1 2\n"
                       "rrelease 3 4\n"
                       "move -5 32767\n"
                       "click 100 5\n"
                       "frames 7\n"
                       "open my dir/obj#1.asc\n"
                       "cancel\n"
                       "snapshot out.png\n"
                       "stats\n"
                       "quit\r\n"
                       "wheel -3\n";
    std::vector<ScriptCommand> c;
    std::string error;
    ASSERT_TRUE(parse_script(text, c, error)) << error;
    // The text has 16 lines, and the comment and the blank line give no command.
    ASSERT_EQ(c.size(), 14u);
    EXPECT_EQ(c[0].action, ScriptAction::kKey);
    EXPECT_EQ(c[0].key, kVkSpace);
    EXPECT_EQ(c[0].line, 2);
    EXPECT_EQ(c[1].action, ScriptAction::kPress);
    EXPECT_EQ(c[1].x, 10);
    EXPECT_EQ(c[1].y, 20);
    EXPECT_EQ(c[1].line, 4);
    EXPECT_EQ(c[2].action, ScriptAction::kRelease);
    EXPECT_EQ(c[3].action, ScriptAction::kRightPress);
    EXPECT_EQ(c[4].action, ScriptAction::kRightRelease);
    EXPECT_EQ(c[5].action, ScriptAction::kMove);
    EXPECT_EQ(c[5].x, -5);
    // 32767 is accepted as a coordinate, while 40000 is refused in the test of bad lines.
    EXPECT_EQ(c[5].y, 32767);
    EXPECT_EQ(c[6].action, ScriptAction::kClick);
    EXPECT_EQ(c[7].action, ScriptAction::kFrames);
    EXPECT_EQ(c[7].count, 7u);
    EXPECT_EQ(c[8].action, ScriptAction::kOpen);
    EXPECT_EQ(c[8].path, "my dir/obj#1.asc"); // '#' inside a word is not a comment
    EXPECT_EQ(c[9].action, ScriptAction::kCancel);
    EXPECT_EQ(c[10].action, ScriptAction::kSnapshot);
    EXPECT_EQ(c[10].path, "out.png");
    EXPECT_EQ(c[11].action, ScriptAction::kStats);
    // This line ends in "\r\n", so the carriage return must not become part of the word.
    EXPECT_EQ(c[12].action, ScriptAction::kQuit);
    EXPECT_EQ(c[13].action, ScriptAction::kWheel);
    EXPECT_EQ(c[13].steps, -3);
}

TEST(Script, SaveAndDropTakeAPathAndSaveAKnownFormat) {
    std::vector<ScriptCommand> c;
    std::string error;
    ASSERT_TRUE(parse_script("save out dir/a.GLB\ndrop my scan.stl\n", c, error)) << error;
    ASSERT_EQ(c.size(), 2u);
    EXPECT_EQ(c[0].action, ScriptAction::kSave);
    // A path runs to the end of the line, spaces included, and the case of its ending does not
    // matter.
    EXPECT_EQ(c[0].path, "out dir/a.GLB");
    EXPECT_EQ(c[1].action, ScriptAction::kDrop);
    EXPECT_EQ(c[1].path, "my scan.stl");
    // PNG is no format for a mesh, so "save" refuses it while parsing, before anything is run. An
    // absent path is an error for both commands.
    for (const char* bad : {"save out.png\n", "save\n", "drop\n"}) {
        EXPECT_FALSE(parse_script(bad, c, error)) << bad;
        EXPECT_EQ(error.substr(0, 7), "line 1:");
    }
}

TEST(Script, KeyNamesGiveVirtualKeyCodes) {
    const struct {
        const char* name;
        uint32_t code;
    } cases[] = {
        {"A", 'A'},       {"z", 'Z'},    {"0", '0'},       {"9", '9'},
        {"F1", 0x70},     {"F12", 0x7B}, {"SPACE", 0x20},  {"TAB", 0x09},
        {"ESCAPE", 0x1B}, {"UP", 0x26},  {"KP_ADD", 0x6B}, {"KP_SUBTRACT", 0x6D},
        {"home", 0x24},
    };
    // Names are matched without regard to case, as "z" and "home" show. The function keys are
    // consecutive: F12 is 0x70 + 11 = 0x7B.
    for (const auto& c : cases) EXPECT_EQ(key_code_from_name(c.name), c.code) << c.name;
    // The number after F must be 1 to 12 in its plain form, so "F01" is refused as well as "F0"
    // and "F13".
    for (const char* bad : {"F0", "F13", "F01", "AB", "", "ENTER", "F-1"})
        EXPECT_FALSE(key_code_from_name(bad)) << bad;
}

TEST(Script, CtrlPrefixHoldsTheControlKey) {
    std::vector<ScriptCommand> c;
    std::string error;
    ASSERT_TRUE(parse_script("key CTRL_Z\nkey ctrl_y\nkey Z\n", c, error)) << error;
    ASSERT_EQ(c.size(), 3u);
    // The prefix goes into a flag of its own, and the key code stays that of the plain letter.
    EXPECT_EQ(c[0].key, uint32_t('Z'));
    EXPECT_TRUE(c[0].control);
    EXPECT_EQ(c[1].key, uint32_t('Y'));
    EXPECT_TRUE(c[1].control);
    EXPECT_FALSE(c[2].control);
    // The prefix needs its underscore and a known key name after it.
    for (const char* bad : {"key CTRL_", "key CTRL_NOPE", "key CTRLZ"}) {
        std::vector<ScriptCommand> commands;
        EXPECT_FALSE(parse_script(bad, commands, error)) << bad;
    }
}

TEST(Script, BadLineIsReportedWithItsNumber) {
    const struct {
        const char* text;
        const char* error_start;
    } cases[] = {
        {"jump 1 2", "line 1: unknown command"},
        {"frames 3\nkey", "line 2:"},
        {"key NOPE", "line 1: unknown key"},
        {"\n\npress 1", "line 3:"},
        {"press 1 2 3", "line 1:"},
        {"move 40000 1", "line 1:"},
        {"move x 1", "line 1:"},
        {"frames -2", "line 1:"},
        {"frames", "line 1:"},
        {"open", "line 1:"},
        {"snapshot   # no name", "line 1:"},
        {"stats now", "line 1:"},
        {"Key A", "line 1: unknown command"},
        {"wheel", "line 1:"},
        {"wheel 101", "line 1: wheel notches"},
        {"wheel -101", "line 1: wheel notches"},
        {"wheel 1 2", "line 1:"},
    };
    for (const auto& c : cases) {
        std::vector<ScriptCommand> commands;
        std::string error;
        EXPECT_FALSE(parse_script(c.text, commands, error)) << c.text;
        EXPECT_EQ(error.rfind(c.error_start, 0), 0u) << c.text << " gave " << error;
    }
}

TEST(Script, EveryTruncationParsesWithoutReadingPastTheText) {
    const std::string full = "key F12\npress 1 2\nrrelease -3 4 # c\nframes 10\n"
                             "open a b.asc\nsnapshot x.png\nstats\ncancel\nquit\n";
    for (size_t n = 0; n <= full.size(); ++n) {
        // a fresh block of exactly n bytes, so that the sanitizer sees any overread
        const std::unique_ptr<char[]> text(new char[n == 0 ? 1 : n]);
        // The terminating zero is left out on purpose: the parser has to go by the length of the
        // view.
        std::copy_n(full.data(), n, text.get());
        std::vector<ScriptCommand> commands;
        std::string error;
        // The result is not checked, because some cuts are valid and others are not: "key F1"
        // parses, while "ke" is an unknown command.
        parse_script(std::string_view(text.get(), n), commands, error);
        // The full text has nine lines with one command each, so no cut may give more.
        EXPECT_LE(commands.size(), 9u);
    }
}

} // namespace
