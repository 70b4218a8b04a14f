/*
 * Drives the program by key presses on a fake platform and checks the scene, messages, repaints
 * and status strip that result. A test queues the file chooser's answers before it sends the key
 * that opens the chooser, and they are used in the order queued. Most object tests start from
 * LoadedApp, whose 6 vertices and 2 faces are the state a failed read must leave behind; its own
 * read already counts as one repaint.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "app/commands.h"
#include "app/frame_loop.h"
#include "app/text.h"
#include "fake_platform.h"
#include "io/file_io.h"
#include "io/tds_writer.h"
#include "mesh/object_file.h"

namespace {

namespace fs = std::filesystem;

// A temporary path of this test's own, so that tests may run side by side.
std::string temp_path(const std::string& name) {
    // current_test_info() is null when no test is running, so this may be called only from within
    // a test body or what it constructs.
    const char* test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    return (fs::temp_directory_path() / (std::string("lumenora_") + test + "_" + name)).string();
}

// A 3DS file of `n` triangles side by side, written to a fresh temporary path.
std::string write_strip(const std::string& name, int n) {
    std::vector<Vec3> v;
    std::vector<Face> f;
    // The triangles share no vertices, so n of them give 3n vertices and n faces: 6 and 2 for the
    // start object, 9 and 3 for the merged one.
    for (int i = 0; i < n; ++i) {
        const float x = float(i);
        v.insert(v.end(), {{x, 0, 0}, {x + 1, 0, 0}, {x, 1, 0}});
        f.push_back({uint32_t(3 * i), uint32_t(3 * i + 1), uint32_t(3 * i + 2)});
    }
    const std::vector<uint8_t> bytes = encode_3ds_object(v, f);
    const std::string path = temp_path(name);
    // EXPECT rather than ASSERT, because a fatal assertion returns without a value and so needs a
    // void function.
    EXPECT_TRUE(write_whole_file(path, bytes.data(), bytes.size()));
    return path;
}

// The status strip as it shows `text` alone.
std::vector<uint32_t> strip_of(const std::string& text) {
    // The background is all zero, so a match with the shown strip also proves that nothing else
    // was left on it.
    std::vector<uint32_t> strip(size_t(kStatusWidth * kStatusHeight), 0u);
    draw_text(5, 5, kGlyphFont, kStatusWidth, kStatusHeight, text.c_str(), strip.data());
    return strip;
}

bool strip_shows(const App& app, const std::string& text) {
    const uint32_t* shown = app.scene.status_strip.data();
    return std::vector<uint32_t>(shown, shown + kStatusWidth * kStatusHeight) == strip_of(text);
}

// A program with a two-triangle object already read by N; the answer has to be queued before the
// key is sent.
struct LoadedApp : TestApp {
    LoadedApp() {
        platform.chooser_answers.push_back(write_strip("start.3ds", 2));
        key('N');
    }
};

} // namespace

TEST(OpenObject, NReplacesAndMMergesWithTheCountsShown) {
    LoadedApp t;
    EXPECT_EQ(t.app.scene.vertex_count, 6);
    EXPECT_EQ(t.app.scene.face_count, 2);
    EXPECT_EQ(t.app.scene.merged_vertex_count, 0);
    EXPECT_GT(t.app.scene.edge_count, 0);
    t.platform.chooser_answers.push_back(write_strip("merge.3ds", 3));
    t.key('M');
    EXPECT_EQ(t.app.scene.vertex_count, 15);
    EXPECT_EQ(t.app.scene.face_count, 5);
    // Counts only the 9 vertices that the merge added, not the 6 that were there.
    EXPECT_EQ(t.app.scene.merged_vertex_count, 9);
    // Face 4 is the third merged triangle: its first index is 6 in its own file, plus the 6 old
    // vertices makes 12.
    EXPECT_EQ(t.app.scene.faces[4].a, 12u); // new indices follow the old vertices
    EXPECT_EQ(t.platform.repaints, 2);      // the whole window after each read
}

TEST(OpenObject, CancelUnreadableAndInvalidFilesLeaveTheScene) {
    LoadedApp t;
    const std::string bad = temp_path("bad.3ds");
    ASSERT_TRUE(write_whole_file(bad, "MM\x02", 3));
    // Three answers for three keys: a cancelled chooser, a path that does not exist and a file
    // that breaks off after three bytes. The first two must stay silent, and only the last brings
    // a message.
    t.platform.chooser_answers.push_back(std::nullopt);
    t.platform.chooser_answers.push_back(std::string("/nonexistent/x.3ds"));
    t.platform.chooser_answers.push_back(bad);
    t.key('M');
    t.key('M');
    EXPECT_TRUE(t.platform.messages.empty());
    t.key('N');
    EXPECT_EQ(t.app.scene.vertex_count, 6);
    EXPECT_EQ(t.app.scene.face_count, 2);
    ASSERT_EQ(t.platform.messages.size(), 1u);
    EXPECT_EQ(t.platform.messages[0], "Not an 3d object file or read error.");
    EXPECT_EQ(t.platform.repaints, 1); // only the start object's
}

TEST(OpenTexture, ShortRawFileShowsMessageAndKeepsTexture) {
    TestApp t;
    const std::string raw = temp_path("short.raw");
    ASSERT_TRUE(write_whole_file(raw, "abc", 3));
    // A marker value set beforehand, so that a reader which wrote into the texture before noticing
    // the short file would be caught.
    t.app.scene.texture_image[5] = 0x123456;
    t.platform.chooser_answers.push_back(raw);
    t.key('X');
    EXPECT_EQ(t.app.scene.texture_image[5], 0x123456u);
    ASSERT_EQ(t.platform.messages.size(), 1u);
    EXPECT_EQ(t.platform.messages[0], "Not an RAW 512X512 file or read error.");
    EXPECT_EQ(t.platform.repaints, 0);
}

TEST(OpenTexture, RawFileFillsTheTextureAndRepaints) {
    TestApp t;
    std::vector<uint8_t> raw(512 * 512 * 3, 0);
    // At three bytes a texel, texel 5 starts at byte 15, and 0x12, 0x34 and 0x56 combine to
    // 0x123456.
    raw[3 * 5] = 0x56; // blue, green, red of texel 5
    raw[3 * 5 + 1] = 0x34;
    raw[3 * 5 + 2] = 0x12;
    const std::string path = temp_path("texture.raw");
    ASSERT_TRUE(write_whole_file(path, raw.data(), raw.size()));
    t.platform.chooser_answers.push_back(path);
    t.key('X');
    EXPECT_EQ(t.app.scene.texture_image[5], 0x123456u);
    EXPECT_TRUE(t.platform.messages.empty());
    EXPECT_EQ(t.platform.repaints, 1);
}

TEST(SaveObject, F8WritesBothFilesThatReadBack) {
    LoadedApp t;
    const fs::path dir = fs::path(temp_path("save"));
    fs::create_directories(dir);
    const fs::path cwd = fs::current_path();
    // F8 (kVkF1 + 7) writes fixed names into the current directory. The old directory is restored
    // right after the key, before an assertion can leave the test early.
    fs::current_path(dir);
    t.key(kVkF1 + 7);
    fs::current_path(cwd);
    for (const char* name : {"object.asc", "object.3ds"}) {
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(read_whole_file((dir / name).string(), bytes)) << name;
        // A fresh scene for each file, so that the counts come from that file alone.
        Scene copy;
        ASSERT_EQ(load_object(copy, bytes), LoadResult::kLoaded) << name;
        EXPECT_EQ(copy.vertex_count, 6) << name;
        EXPECT_EQ(copy.face_count, 2) << name;
    }
}

TEST(Confirmations, OpenMergeAndSaveSayWhatTheyDidUntilTheNextKey) {
    LoadedApp t;
    // 61 columns: "Opened ", "..." and the name's last 29 characters, the counts
    const std::string start = fs::path(temp_path("start.3ds")).filename().string();
    // The temporary name contains this test's long name, so size() - 29 cannot wrap below zero.
    // The columns are 7 + 3 + 29 + 22 = 61.
    EXPECT_TRUE(strip_shows(t.app, "Opened ..." + start.substr(start.size() - 29) +
                                       ": 6 vertices, 2 faces."));
    ScratchDir dir;
    std::vector<Vec3> v = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    std::vector<Face> f = {{0, 1, 2}};
    // One triangle in spite of the name: 6 + 3 vertices and 2 + 1 faces in the message below. A
    // name this short is shown uncut.
    const std::vector<uint8_t> cube = encode_3ds_object(v, f);
    t.platform.chooser_answers.push_back(
        dir.write("cube.3ds", std::string(cube.begin(), cube.end())));
    t.key('M');
    EXPECT_TRUE(strip_shows(t.app, "Merged cube.3ds: 9 vertices, 3 faces."));

    // the next frame leaves the strip to the confirmation: no mode name over it
    RunControl one;
    one.frame_limit = 1;
    run_frame_loop(t.app, one);
    // Strip pixel (x, y) appears in the window at (5 + x, 5 + y); the strip's rows are 500 pixels
    // long.
    for (int y = 0; y < 25; ++y)
        for (int x = 0; x < 300; ++x)
            ASSERT_EQ(t.platform.pixel(5 + x, 5 + y),
                      t.app.scene.status_strip[size_t(y * 500 + x)]);

    const int blanks = t.platform.blanks;
    t.key(kVkF1 + 10); // "run / stop": any key gives the strip back to the mode name
    EXPECT_FALSE(t.app.confirmation_shown);
    EXPECT_EQ(t.platform.blanks, blanks + 1);
    // The same RunControl is used again, so its count goes back to 0 to leave room for one more
    // frame under the limit of 1.
    one.frames_drawn = 0;
    run_frame_loop(t.app, one);
    int differ = 0; // the mode name's cells now cover the old text
    for (int y = 5; y < 21; ++y)
        for (int x = 5; x < 293; ++x)
            differ +=
                t.platform.pixel(5 + x, 5 + y) != t.app.scene.status_strip[size_t(y * 500 + x)];
    // One differing pixel is enough to show that the window no longer mirrors the strip buffer.
    EXPECT_GT(differ, 0);

    const fs::path cwd = fs::current_path();
    fs::current_path(dir.path());
    t.key(kVkF1 + 7);
    fs::current_path(cwd);
    EXPECT_TRUE(strip_shows(t.app, "Saved object.asc and object.3ds."));
    EXPECT_TRUE(t.app.confirmation_shown);
}

TEST(Commands, DisplacementFactorAndTextureAreaColourFollowTheirStates) {
    TestApp t;
    // In the order the presses reach them, one state a press, so the list must not be sorted.
    const int32_t factors[] = {13000, 30000, 60000, 6800};
    for (int32_t f : factors) {
        t.key('F');
        EXPECT_EQ(t.app.input.displacement_factor, f);
    }
    t.key('C');
    EXPECT_EQ(t.app.input.tex_area_colour, 0u);
    t.key('C');
    EXPECT_EQ(t.app.input.tex_area_colour, 0xFFFFFFu);
}

TEST(Commands, RenderModeChangeBlanksTheStrip) {
    TestApp t;
    t.key(kVkSpace);
    EXPECT_EQ(t.platform.blanks, 1);
}

TEST(Commands, RandomShadowKeepsTheLightDirectionUnit) {
    TestApp t;
    t.key('U');
    const float* d = t.app.scene.shadow_light_direction.v;
    // The squared length is 1 exactly when the length is, so no root is needed; the tolerance
    // allows for float rounding.
    EXPECT_NEAR(d[0] * d[0] + d[1] * d[1] + d[2] * d[2], 1.0f, 1e-5f);
    EXPECT_GE(t.app.scene.spot_light_position.v[0], -1000.0f);
    EXPECT_LT(t.app.scene.spot_light_position.v[0], 1000.0f);
}

// A reader that crashes or hangs on purpose: N shows the message, the object
// stays and the program goes on taking keys.
TEST(OpenObject, AReaderThatCrashesOrHangsLeavesTheProgramRunning) {
    LoadedApp t;
    // $$ is the shell's own process number, so the first script kills itself with a segmentation
    // fault. exec puts sleep in the shell's place, so that ending that one process leaves no
    // sleeping child behind.
    for (const char* body : {"kill -SEGV $$", "exec sleep 20"}) {
        const std::string reader = temp_path("reader.sh");
        const std::string text = std::string("#!/bin/sh\n") + body + "\n";
        ASSERT_TRUE(write_whole_file(reader, text.data(), text.size()));
        fs::permissions(reader, fs::perms::owner_all);
        t.app.importer = ImportHelper{reader, {}};
        // Far below the 20 seconds of the sleep, so the second script can end only by the time
        // limit.
        t.app.importer.limits.time_limit_ms = 300;
        const std::string scan = temp_path("scan.stl");
        ASSERT_TRUE(write_whole_file(scan, "solid x", 7));
        t.platform.chooser_answers.push_back(scan);
        // Captures only what the key press writes, and is ended before the checks so that their
        // own output is not swallowed.
        testing::internal::CaptureStderr();
        t.key('N');
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("the reader"), std::string::npos) << err;
        // Messages pile up over both rounds of the loop, so the latest one is checked.
        EXPECT_EQ(t.platform.messages.back(), "Not an 3d object file or read error.");
        EXPECT_EQ(t.app.scene.vertex_count, 6);
        t.key('T');
        EXPECT_EQ(t.app.scene.face_count, 2);
    }
}
