/*
 * Checks parse_command_line by its return value, the options it fills in and the error text. Every
 * argument list is parsed into fresh options and an empty error, so no result carries over from
 * one list to the next.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Puts a program name in front as argument 0, so tests list only what follows it.
bool parse(std::vector<const char*> args, ProgramOptions& options, std::string& error) {
    args.insert(args.begin(), "lumenora");
    return parse_command_line(int(args.size()), args.data(), options, error);
}

TEST(CommandLine, ReadsEveryOptionInBothForms) {
    ProgramOptions o;
    std::string error;
    // Mixes "--name value" with "--name=value". 65535 is the largest seed that passes, since 65536
    // is rejected below, and the upper-case .PLY shows that the extension's case does not matter.
    ASSERT_TRUE(parse({"--headless", "--screen", "800x600", "--frames=3", "--script", "s.txt",
                       "--snapshot=out.png", "--seed", "65535", "--threads", "4", "--save",
                       "out.PLY", "obj.asc"},
                      o, error))
        << error;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.screen_width, 800);
    EXPECT_EQ(o.screen_height, 600);
    EXPECT_EQ(o.frames, 3u);
    EXPECT_EQ(o.script_path, "s.txt");
    EXPECT_EQ(o.snapshot_path, "out.png");
    EXPECT_EQ(o.save_path, "out.PLY");
    EXPECT_EQ(o.seed, 65535);
    EXPECT_EQ(o.threads, 4);
    EXPECT_EQ(o.object_file, "obj.asc");
}

TEST(CommandLine, DefaultsLeaveSizesAndCountsOpen) {
    ProgramOptions o;
    std::string error;
    ASSERT_TRUE(parse({}, o, error));
    EXPECT_FALSE(o.headless);
    EXPECT_EQ(o.screen_width, 0);
    EXPECT_FALSE(o.frames);
    EXPECT_FALSE(o.seed);
    // As "--threads 0" is rejected below, a 0 here can only mean that the option was not given.
    EXPECT_EQ(o.threads, 0);
    EXPECT_FALSE(o.object_file);
}

TEST(CommandLine, DashDashEndsOptions) {
    ProgramOptions o;
    std::string error;
    ASSERT_TRUE(parse({"--", "--odd-name.asc"}, o, error));
    EXPECT_EQ(o.object_file, "--odd-name.asc");
}

TEST(CommandLine, RejectsBadInputWithAMessage) {
    const std::vector<std::vector<const char*>> cases = {
        {"--bogus"},
        {"-x"},
        {"--screen", "800"},
        {"--screen", "407x600"}, // no room for the view beside the panel
        {"--screen", "800x109"},
        {"--screen", "800x600x2"},
        {"--screen", "8193x600"},
        {"--frames", "-1"},
        {"--frames", "3.5"},
        {"--frames"},
        {"--seed", "65536"},
        {"--threads", "0"},
        {"--threads", "65"},
        {"--script="},
        {"--save", "out.png"}, // no writer for it
        {"--save="},
        {"--headless=yes"},
        {"a.asc", "b.asc"},
    };
    // A failure prints just the first argument, so the rows starting with --screen look alike in
    // the output.
    for (const auto& args : cases) {
        ProgramOptions o;
        std::string error;
        EXPECT_FALSE(parse(args, o, error)) << args[0];
        EXPECT_FALSE(error.empty()) << args[0];
    }
}

TEST(CommandLine, HelpAndVersionAreFlags) {
    ProgramOptions o;
    std::string error;
    // Both flags must be set by one parse, so --help may not end the reading of later arguments.
    ASSERT_TRUE(parse({"--help", "--version"}, o, error));
    EXPECT_TRUE(o.show_help);
    EXPECT_TRUE(o.show_version);
}

} // namespace
