/*
 * Calls the program's entry point inside the test process and judges it from outside: by exit
 * status, captured output and the files it leaves. Arguments pass through small helpers that put
 * the headless 800 x 600 options in front, and input files are written to a scratch folder first.
 * Scripts stand in for the user, giving keys, chooser answers and requests for stats. The failure
 * tests add a scoped gate that refuses chosen allocations or thread starts while it lives, or
 * change the current directory, which is shared by the whole process and so must be put back.
 */
#include "app/program.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/failure_gate.h"
#include "io/file_io.h"
#include "mesh/object_file.h"
#include "test_platform.h"

namespace {

struct ProgramRun {
    int status;
    std::string out, err;
};

ProgramRun run(std::vector<std::string> args) {
    // The program name takes the place of argv[0], so callers pass only the real arguments.
    args.insert(args.begin(), "lumenora");
    std::vector<char*> argv;
    // The pointers lead into the strings of args, which must not be changed or resized from here
    // until run_program returns.
    for (std::string& a : args) argv.push_back(a.data());
    // Google Test allows one capture per stream at a time, so calls of run cannot be nested and
    // both captures must be fetched before the next call.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    ProgramRun r;
    r.status = run_program(int(argv.size()), argv.data());
    r.out = testing::internal::GetCapturedStdout();
    r.err = testing::internal::GetCapturedStderr();
    return r;
}

// PNG stores its integers with the highest byte first: 00 00 03 20 gives 0x320, which is 800. The
// caller must make sure that at + 3 is inside the buffer.
uint32_t big_endian(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | b[at + 3];
}

const std::vector<std::string> kHeadless = {"--headless", "--screen", "800x600", "--frames", "3"};

std::vector<std::string> headless(std::vector<std::string> more) {
    std::vector<std::string> args = kHeadless;
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

TEST(Program, WithoutAFileTheChooserCancelsAndTheRunEndsWithZero) {
    const ProgramRun r = run(kHeadless);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
}

TEST(Program, UnreadableStartUpFileEndsWithAFailureStatus) {
    ScratchDir dir;
    // The scratch folder exists but the file in it does not, so the failure comes from reading and
    // not from parsing the arguments.
    const ProgramRun r = run(headless({(dir.path() / "missing.asc").string()}));
    EXPECT_EQ(r.status, kExitFailure);
    EXPECT_EQ(r.err, "Not an 3d object file or read error.\n");
}

TEST(Program, SnapshotHoldsTheWholeWindow) {
    ScratchDir dir;
    const std::string object = dir.write("o.asc", kTriangleAsc);
    const std::string png = (dir.path() / "out.png").string();
    ASSERT_EQ(run(headless({"--snapshot", png, object})).status, 0);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(read_whole_file(png, bytes));
    // The checks below read up to byte 23, so a shorter file has to stop the test here.
    ASSERT_GT(bytes.size(), 24u);
    EXPECT_EQ(std::string(bytes.begin() + 1, bytes.begin() + 4), "PNG");
    // The width follows the 8-byte signature and the 4-byte length and 4-byte type of the first
    // chunk, at 8 + 4 + 4 = 16; the height comes next, at 20.
    EXPECT_EQ(big_endian(bytes, 16), 800u);
    // The window is 30 pixels higher than the 600-pixel screen given on the command line.
    EXPECT_EQ(big_endian(bytes, 20), 630u);
}

TEST(Program, ScriptAnswersTheChooserAndPrintsStats) {
    ScratchDir dir;
    const std::string object = dir.write("o.asc", kTriangleAsc);
    const std::string script = dir.write("s.txt", "open " + object + "\nframes 2\nstats\n");
    // No object file is given, so the start-up chooser takes its answer from the script's "open"
    // line. There is no frame limit and no "quit" either: the run has to end by itself once the
    // script is used up.
    const ProgramRun r = run({"--headless", "--screen", "640x480", "--script", script});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "vertices 3 faces 1 edges 3 mode 19\n");
}

TEST(Program, ScriptCancelAtStartUpEndsWithZero) {
    ScratchDir dir;
    const ProgramRun r = run({"--headless", "--script", dir.write("s.txt", "cancel\nstats\n")});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, ""); // nothing after the cancelled start-up runs
}

TEST(Program, BadScriptStopsBeforeRunningWithItsLineNumber) {
    ScratchDir dir;
    // The first line is valid and would print counts. The empty output checked below shows that
    // the whole script is parsed before a command is run.
    const std::string script = dir.write("s.txt", "stats\nfly away\n");
    const ProgramRun r = run(headless({"--script", script, dir.write("o.asc", kTriangleAsc)}));
    EXPECT_EQ(r.status, kExitUsage);
    EXPECT_NE(r.err.find("line 2: unknown command 'fly'"), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
}

TEST(Program, UsageErrorsAndMissingPiecesFailClearly) {
    ScratchDir dir;
    const struct {
        std::vector<std::string> args;
        int status;
        const char* message;
    } cases[] = {
        {{"--frames", "x"}, kExitUsage, "bad value 'x' for --frames"},
        {{"--headless", "--script", (dir.path() / "none.txt").string()},
         kExitUsage,
         "cannot read script"},
        {{"--frames", "1"}, kExitFailure, "no window"}, // a test build has no window backend
    };
    for (const auto& c : cases) {
        const ProgramRun r = run(c.args);
        EXPECT_EQ(r.status, c.status) << c.message;
        // Only a part of the text is looked for, so the wording around it may change without
        // breaking this test.
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
}

TEST(Program, HelpAndVersionPrintAndEndWithZero) {
    const ProgramRun help = run({"--help"});
    EXPECT_EQ(help.status, 0);
    // With a start position of 0, rfind can match only at the very beginning, which makes this a
    // prefix test.
    EXPECT_EQ(help.out.rfind("usage: lumenora [OPTIONS] [OBJECT_FILE]", 0), 0u);
    const ProgramRun version = run({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, std::string("lumenora ") + LUMENORA_VERSION + "\n");
}

// The headless 800 x 600 screen before the given arguments.
std::vector<std::string> screen800(std::vector<std::string> more) {
    more.insert(more.begin(), {"--headless", "--screen", "800x600"});
    return more;
}

// Runs in `folder` as the current directory, where "save obj." writes.
ProgramRun run_in(const std::filesystem::path& folder, std::vector<std::string> args) {
    // Relative paths in the arguments are resolved against the folder during the run, and the old
    // directory is restored so that later tests are not affected.
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    ProgramRun r = run(std::move(args));
    std::filesystem::current_path(before);
    return r;
}

size_t count_of(const std::string& text, const std::string& part) {
    size_t n = 0;
    // The search goes on one character after each hit, so overlapping hits count too: "aa" is
    // found twice in "aaa".
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

} // namespace

namespace {

std::string mesh_file(const char* name) {
    return std::string(LUMENORA_TEST_DATA) + "/meshes/" + name;
}

} // namespace

// The batch use: load, run the script, save after the run; the saved file
// opens again with the same counts.
TEST(Program, BatchRunLoadsRunsTheScriptAndSaves) {
    ScratchDir dir;
    // The script's "save" writes the GLB file while the script runs, and the --save option writes
    // the PLY file after it, so one run covers both ways of saving.
    const std::string script =
        dir.write("ops.txt", "key SPACE\nstats\nsave " + (dir.path() / "mid.glb").string() + "\n");
    const std::string out = (dir.path() / "out.ply").string();
    const ProgramRun r = run({"--headless", "--screen", "640x480", "--script", script, "--save",
                              out, mesh_file("cube_binary.stl")});
    ASSERT_EQ(r.status, 0) << r.err;
    // Binary STL repeats the corners for each triangle, 12 * 3 = 36 of them here, so 8 vertices
    // show that equal corners were joined. The SPACE key has moved the mode from 19 to 20.
    EXPECT_EQ(r.out, "vertices 8 faces 12 edges 18 mode 20\n");
    for (const std::string& saved : {out, (dir.path() / "mid.glb").string()}) {
        const std::string again = dir.write("stats.txt", "stats\n");
        const ProgramRun back =
            run({"--headless", "--screen", "640x480", "--script", again, saved});
        EXPECT_EQ(back.status, 0) << back.err;
        // The mode is not part of a saved file: a new run starts at 19 again, although the mesh
        // was saved while the mode was 20.
        EXPECT_EQ(back.out, "vertices 8 faces 12 edges 18 mode 19\n") << saved;
    }
}

TEST(Program, ASaveThatCannotBeWrittenEndsWithAFailureStatus) {
    ScratchDir dir;
    const std::string object = dir.write("o.asc", kTriangleAsc);
    // The folder "no" is not created, so opening the file for writing fails for the option and for
    // the script command alike.
    const std::string missing = (dir.path() / "no" / "out.stl").string();
    ProgramRun r = run(headless({"--save", missing, object}));
    EXPECT_EQ(r.status, kExitFailure);
    EXPECT_NE(r.err.find("Cannot write " + missing + "."), std::string::npos) << r.err;
    const std::string script = dir.write("s.txt", "save " + missing + "\n");
    r = run(headless({"--script", script, object}));
    EXPECT_EQ(r.status, kExitFailure);
    // Covers both attempts: neither may leave a file behind.
    EXPECT_FALSE(std::filesystem::exists(missing));
}

// A dropped file replaces the object as N does, undone as N is; one no
// reader takes shows the message and the run goes on.
TEST(Program, DroppedFilesOpenAsWithN) {
    ScratchDir dir;
    const std::string object = dir.write("o.asc", kTriangleAsc);
    // The name ends in .stl but the text holds no facets, so the drop is refused. The second
    // "stats" must therefore repeat the first, and one Ctrl+Z must lead straight back to the
    // triangle, since a refused drop adds no undo step.
    const std::string junk = dir.write("junk.stl", "solid nothing but words");
    const std::string script =
        dir.write("s.txt", "drop " + mesh_file("two_meshes.dae") + "\nstats\ndrop " + junk +
                               "\nstats\nkey CTRL_Z\nstats\n");
    const ProgramRun r = run({"--headless", "--screen", "640x480", "--script", script, object});
    EXPECT_EQ(r.status, 0) << r.err;
    // Ctrl+Z takes the drop back as it takes back N
    EXPECT_EQ(r.out, "vertices 7 faces 3 edges 8 mode 19\nvertices 7 faces 3 edges 8 mode 19\n"
                     "vertices 3 faces 1 edges 3 mode 19\n");
    EXPECT_NE(r.err.find("Not an 3d object file or read error."), std::string::npos);
}

// When memory, threads or the disk fail the program on purpose, and when the
// zoom is pushed to its end.

TEST(ProgramFailures, AllocationsThatCannotBeHadAtStartUpEndWithStatusOne) {
    ScratchDir dir;
    const std::string object = dir.write("o.asc", kTriangleAsc);
    // Each case picks one buffer by its exact size. The window image takes 4 bytes for each of 800
    // x 630 pixels, 2016000 in all. The face array takes 12 + 65536 = 65548 bytes, rounded up to a
    // multiple of 16, which gives 65552. If the way a buffer is sized changes, its number here
    // must change with it, or nothing is refused.
    struct Case {
        const char* what;
        size_t refused; // the one allocation size the gate refuses
    } cases[] = {
        {"window image", 4u * 800 * 630},
        {"file buffer", std::string(kTriangleAsc).size()},
        {"scene arrays", (12 * 1 + 65536 + 15) / 16 * 16}, // the faces of one triangle
    };
    for (const Case& c : cases) {
        // The gate lives for one pass of the loop, so a refusal does not carry over to the next
        // case, and the reference to c stays valid as long as the gate does.
        const ScopedAllocationGate gate([&c](size_t bytes) { return bytes != c.refused; });
        const ProgramRun r = run(screen800({"--frames", "2", object}));
        EXPECT_EQ(r.status, kExitFailure) << c.what;
        EXPECT_NE(r.err.find("Memory fail."), std::string::npos) << c.what << ": " << r.err;
    }
}

TEST(ProgramFailures, MergedFileThatCannotBeHeldKeepsTheObject) {
    ScratchDir dir;
    const std::string object = dir.write("o.asc", kTriangleAsc);
    // The leading "MM" marks the file as 3DS, and 2 + 4000 bytes give it a size of 4002, which the
    // gate below recognises.
    const std::string merged = dir.write("m.3ds", "MM" + std::string(4000, '\0'));
    const std::string script = dir.write("s.txt", "key M\nopen " + merged + "\nstats\n");
    const ScopedAllocationGate gate([](size_t bytes) { return bytes != 4002; });
    const ProgramRun r = run(screen800({"--script", script, object}));
    EXPECT_EQ(r.status, 0);
    // Running out of memory must be reported once and must not also be taken for an unreadable
    // file, which has a message of its own. The object loaded before stays in place.
    EXPECT_EQ(count_of(r.err, "Memory fail."), 1u) << r.err;
    EXPECT_EQ(r.err.find("Not an 3d object"), std::string::npos) << r.err;
    EXPECT_NE(r.out.find("vertices 3 faces 1"), std::string::npos) << r.out;
}

TEST(ProgramFailures, ThreadsThatCannotStartDrawTheSamePictureAndSaySoOnce) {
    ScratchDir dir;
    const std::string object = dir.write("o.asc", kTriangleAsc);
    const std::string script = dir.write("s.txt", "key SPACE\nkey SPACE\nkey SPACE\nframes 3\n");
    const std::string one = (dir.path() / "one.png").string();
    const std::string failed = (dir.path() / "failed.png").string();
    // The reference picture is drawn by one thread, before the gate below exists.
    ASSERT_EQ(
        run(screen800({"--threads", "1", "--script", script, "--snapshot", one, object})).status,
        0);
    // Starts with index 0 to 2 succeed and those from 3 up fail, so the run that asks for 8
    // threads has to share the work among fewer.
    const ScopedThreadStartGate gate([](int index) { return index < 3; });
    const ProgramRun r =
        run(screen800({"--threads", "8", "--script", script, "--snapshot", failed, object}));
    EXPECT_EQ(r.status, 0);
    // The script draws several frames, yet the warning may appear only once.
    EXPECT_EQ(count_of(r.err, "worker thread"), 1u) << r.err;
    std::vector<uint8_t> a, b;
    ASSERT_TRUE(read_whole_file(one, a));
    ASSERT_TRUE(read_whole_file(failed, b));
    // The PNG files are compared byte by byte, so a single different pixel fails the test.
    EXPECT_EQ(a, b);
}

TEST(ProgramFailures, HeadlessRunWhoseSaveFailedEndsWithStatusOne) {
    ScratchDir dir;
    const std::string object = dir.write("o.asc", kTriangleAsc);
    const std::string script = dir.write("s.txt", "key F8\n");
    // a current directory that is gone: no file can be made in it
    const std::filesystem::path gone = dir.path() / "gone";
    std::filesystem::create_directories(gone);
    // This has to be read before the switch, because the current directory can no longer be asked
    // for once it has been removed.
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(gone);
    std::filesystem::remove(gone);
    const ProgramRun r = run(screen800({"--script", script, object}));
    std::filesystem::current_path(before);
    EXPECT_EQ(r.status, kExitFailure);
    EXPECT_NE(r.err.find("Cannot write object.asc and object.3ds."), std::string::npos) << r.err;
}

TEST(ProgramFailures, ThousandZoomInsThenF8GiveFilesThatReadBack) {
    ScratchDir dir;
    const std::string object = dir.write("o.asc", kTriangleAsc);
    std::string lines;
    for (int i = 0; i < 1000; ++i) lines += "key F3\n";
    const std::string script = dir.write("s.txt", lines + "key F8\n");
    // F8 writes to fixed names in the current directory, so the run has to take place in the
    // scratch folder.
    const ProgramRun r = run_in(dir.path(), screen800({"--script", script, object}));
    ASSERT_EQ(r.status, 0) << r.err;
    for (const char* name : {"object.asc", "object.3ds"}) {
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(read_whole_file((dir.path() / name).string(), bytes)) << name;
        // A new scene for each file keeps the first result from hiding a failure to read the
        // second. Only the counts are compared, not the coordinates.
        Scene back;
        ASSERT_EQ(load_object(back, bytes), LoadResult::kLoaded) << name;
        EXPECT_EQ(back.vertex_count, 3) << name;
        EXPECT_EQ(back.face_count, 1) << name;
    }
}
