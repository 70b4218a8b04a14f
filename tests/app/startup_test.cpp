/*
 * Starts the program on a recording platform and checks what start_up leaves in the scene, the
 * input state and the list of shown messages. Most tests build a Started object, which starts in
 * its constructor and shuts down in its destructor, so the result must be looked at before the
 * scene is relied on. Screen sizes, the seed and the content of the object file are varied to
 * reach the run, failed and cancelled outcomes. The last test looks at the file chooser instead,
 * through the filters it hands to the platform.
 */
#include "app/startup.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "app/app.h"
#include "app/file_chooser.h"
#include "fake_platform.h"
#include "io/tds_writer.h"
#include "test_platform.h"

namespace {

// The platform is declared before the app, which keeps a pointer to it, so it is destroyed after
// the app. The shutdown also runs when the start failed or was cancelled.
struct Started {
    RecordingPlatform platform;
    App app;
    StartupResult result;
    Started(int width, int height, std::optional<std::string> file, std::optional<uint16_t> seed)
        : platform(width, height) {
        app.platform = &platform;
        StartupOptions options;
        options.object_file = std::move(file);
        options.seed = seed;
        options.raster_threads = 3;
        result = start_up(app, options);
    }
    ~Started() { shut_down(app); }
};

TEST(StartUp, DerivesEverySizeFromTheScreen) {
    ScratchDir dir;
    Started s(1920, 1080, dir.write("a.asc", kTriangleAsc), 1234);
    ASSERT_EQ(s.result, StartupResult::kRun);
    const Scene& scene = s.app.scene;
    // The view is 400 pixels narrower and 100 lower than the screen: 1920 - 400 = 1520 and 1080 -
    // 100 = 980. Its centre is half of each, and the zoom starts at half the height, 490.
    EXPECT_EQ(scene.render_width, 1520);
    EXPECT_EQ(scene.render_height, 980);
    EXPECT_EQ(scene.view_center[0], 760);
    EXPECT_EQ(scene.view_center[1], 490);
    EXPECT_EQ(scene.zoom_scale, 490.0f);
    // The drag limits lie 6 pixels inside the view, 1520 - 6 = 1514, and the texture area corner
    // lies 7 inside, at 1513.
    EXPECT_EQ(s.app.input.drag_upper[0], 1514);
    EXPECT_EQ(s.app.input.drag_upper[1], 974);
    EXPECT_EQ(s.app.input.tex_area_corner_b[0], 1513.0f);
    EXPECT_EQ(s.app.input.tex_area_corner_b[1], 973.0f);
    // the seed replaces the cycle counter: the random bump map comes out the same
    Started again(1920, 1080, dir.write("b.asc", kTriangleAsc), 1234);
    EXPECT_EQ(scene.rand_seed, again.app.scene.rand_seed);
    EXPECT_EQ(std::memcmp(scene.bump_map.data(), again.app.scene.bump_map.data(), kMapEntries), 0);
    EXPECT_EQ(scene.raster_threads, 3);
    int w = 0, h = 0;
    s.platform.window_pixels(w, h);
    EXPECT_EQ(w, 1920);
    EXPECT_EQ(h, 1110); // the 30-pixel strip above the view
}

TEST(StartUp, OddScreenSizesRoundDown) {
    ScratchDir dir;
    Started s(1001, 701, dir.write("a.asc", kTriangleAsc), std::nullopt);
    ASSERT_EQ(s.result, StartupResult::kRun);
    // The screen size is made even before the margins are taken off: 1001 becomes 1000 and then
    // 600, and 701 becomes 700 and then 600.
    EXPECT_EQ(s.app.scene.screen_width, 1000);
    EXPECT_EQ(s.app.scene.render_width, 600);
    EXPECT_EQ(s.app.scene.screen_height, 700);
    EXPECT_EQ(s.app.scene.render_height, 600);
    EXPECT_EQ(s.app.scene.zoom_scale, 300.0f);
}

TEST(StartUp, NormalisesTheShadowAndPhongDirections) {
    ScratchDir dir;
    Started s(800, 600, dir.write("a.asc", kTriangleAsc), 1);
    ASSERT_EQ(s.result, StartupResult::kRun);
    // All four components count, so a stray value in the fourth would show up as a wrong length.
    const auto length = [](const Vec4& v) {
        return std::sqrt(v.v[0] * v.v[0] + v.v[1] * v.v[1] + v.v[2] * v.v[2] + v.v[3] * v.v[3]);
    };
    EXPECT_NEAR(length(s.app.scene.shadow_light_direction), 1.0f, 1e-5f);
    // About 0.8165, the z that is left when a vector with z = 1 and a squared length of 1.5 is
    // normalised. It shows that the direction is right and not only the length.
    EXPECT_NEAR(s.app.scene.shadow_light_direction.v[2], 1.0f / std::sqrt(1.5f), 1e-5f);
    for (const PhongLight& light : s.app.scene.phong_lights)
        EXPECT_NEAR(length(light.direction), 1.0f, 1e-5f);
}

TEST(StartUp, FileKindFollowsTheFirstTwoBytesNotTheName) {
    ScratchDir dir;
    const std::vector<Vec3> v = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    const std::vector<Face> f = {{0, 1, 2}};
    const std::vector<uint8_t> tds = encode_3ds_object(v, f);
    const struct {
        const char* name;
        std::string content;
        int kind;
    } cases[] = {{"x.asc", std::string(tds.begin(), tds.end()), 0}, {"x.3ds", kTriangleAsc, 1}};
    // Name and content disagree on purpose: 3DS bytes under an .asc name must give kind 0, and ASC
    // text under a .3ds name kind 1.
    for (const auto& c : cases) {
        Started s(800, 600, dir.write(c.name, c.content), 1);
        ASSERT_EQ(s.result, StartupResult::kRun) << c.name;
        EXPECT_EQ(s.app.scene.object_file_kind, c.kind) << c.name;
        EXPECT_EQ(s.app.scene.object_file_data.size(), c.content.size());
        EXPECT_EQ(s.app.scene.face_count, 1) << c.name;
    }
}

TEST(StartUp, FileThatIsNotAnObjectFailsWithTheReadMessage) {
    ScratchDir dir;
    // The four contents stop at different points: a 3DS marker with its header cut short, a file
    // too short for the two marker bytes, an empty file, and an ASC header that promises vertices
    // but holds none.
    for (const char* content : {"MM\x10", "M", "", "Tri-mesh, Vertices: 3 Faces: 1"}) {
        Started s(800, 600, dir.write("bad.asc", content), 1);
        EXPECT_EQ(s.result, StartupResult::kFailed) << content;
        ASSERT_EQ(s.platform.messages.size(), 1u) << content;
        EXPECT_EQ(s.platform.messages[0], "Not an 3d object file or read error.");
    }
}

TEST(StartUp, CancellingTheChooserEndsWithoutAMessage) {
    // Without a file name start_up asks the chooser, and this platform gives no answer, which
    // counts as a cancel and not as a failure.
    Started s(800, 600, std::nullopt, 1);
    EXPECT_EQ(s.result, StartupResult::kCancelled);
    EXPECT_TRUE(s.platform.messages.empty());
}

TEST(StartUp, UnreadableFileFailsWithTheReadMessage) {
    ScratchDir dir;
    // The second path is the folder itself: it exists but cannot be read as a file, and must end
    // like a missing one.
    for (const std::string& path : {(dir.path() / "missing.asc").string(), dir.path().string()}) {
        Started s(800, 600, path, 1);
        EXPECT_EQ(s.result, StartupResult::kFailed) << path;
        ASSERT_EQ(s.platform.messages.size(), 1u);
        EXPECT_EQ(s.platform.messages[0], "Not an 3d object file or read error.");
        // The message is shown without the error icon, although the start fails.
        EXPECT_FALSE(s.platform.error_icons[0]);
    }
}

} // namespace

TEST(StartUp, ChooserKeepsItsFiltersAndAddsTheMeshFormatsLast) {
    TestApp t;
    // The returned choice is ignored; what matters is the filter list that the platform recorded.
    choose_object_file(t.app);
    const std::vector<FileFilter>& filters = t.platform.asked_filters;
    ASSERT_EQ(filters.size(), 4u);
    const char* const specified[3][2] = {{"3ds objects (*.3ds)", "*.3ds"},
                                         {"asc objects (*.asc)", "*.asc"},
                                         {"All files (*.*)", "*.*"}};
    // The first three are compared by exact text and order, so a new filter has to go after them.
    for (int k = 0; k < 3; ++k) {
        EXPECT_STREQ(filters[size_t(k)].label, specified[k][0]);
        EXPECT_STREQ(filters[size_t(k)].pattern, specified[k][1]);
    }
    // The mesh filter is tested by what it matches and not by its text. "scan.STL" shows that case
    // is ignored.
    for (const char* name : {"scan.STL", "a.obj", "b.ply", "c.off", "d.gltf", "e.glb", "f.dae"})
        EXPECT_TRUE(filter_matches(filters[3].pattern, name)) << name;
    // 3DS and ASC files have filters of their own and must stay out of this one.
    for (const char* name : {"g.3ds", "h.asc", "i.png"})
        EXPECT_FALSE(filter_matches(filters[3].pattern, name)) << name;
}
