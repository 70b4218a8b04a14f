/*
 * Renders one squashed sphere through the whole frame pipeline, once for each draw mode. The maps,
 * mesh and pose are set up first, then a single scene is rendered repeatedly with different band
 * counts. The one-band frame is the reference: the split frames must equal it in full pixels and
 * depth, and its colours must equal a stored PNG.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "mesh/mesh_fixtures.h"
#include "mesh/prepare_object.h"
#include "picture_file.h"

using namespace raster_test;
#include "pipeline/render_frame.h"
#include "raster/bump_slopes.h"
#include "raster/env_columns.h"

namespace {

// A UV sphere squashed along z, so that faces meet the view at many angles.
void load_ellipsoid(Scene& scene) {
    ASSERT_TRUE(load_mesh(scene, make_sphere_mesh(10, 16, 0.6f)));
}

// Maps of the test's own: a lit disc for shading, rings for the environment, a
// checker of colour ramps for the texture and soft bumps.
void fill_maps(Scene& scene) {
    for (int row = 0; row < 512; ++row)
        for (int col = 0; col < 512; ++col) {
            const size_t i = size_t(row * 512 + col);
            const float dx = float(col - 200) / 255.0f, dy = float(row - 200) / 255.0f;
            // Brightness falls by 200 over 255 texels from (200, 200), so column 455 on that row
            // gets 55. The clamp matters beyond about 325 texels, where a negative value would
            // spill into the other channels.
            const int light = std::max(0, 255 - int(std::sqrt(dx * dx + dy * dy) * 200.0f));
            scene.shade_map[i] =
                uint32_t(light) << 16 | uint32_t(light * 3 / 4) << 8 | uint32_t(light / 3);
            const int ring = int(std::hypot(float(col - 255), float(row - 255))) / 24;
            // The farthest even ring is 14, which still gives 87, so the green byte never goes
            // negative.
            scene.env_map[i] = (ring & 1) ? 0x0030A0F0u : uint32_t(255 - ring * 12) << 8;
            const bool check = ((row / 64) ^ (col / 64)) & 1;
            scene.texture_image[i] =
                check ? 0x00F0E0C0u : uint32_t(row / 2) << 16 | uint32_t(col / 2);
            scene.bump_map[i] =
                uint8_t(128 + 100 * std::sin(float(col) / 9.0f) * std::sin(float(row) / 13.0f));
        }
    // Both tables are derived from the finished maps, so they must be built after the loops.
    build_bump_slopes(scene.bump_map.data(), scene.bump_slopes.data());
    build_env_columns(scene.env_map.data(), scene.env_columns.data());
}

struct Frame {
    std::vector<uint32_t> pixels;
    std::vector<int32_t> depth;
};

Frame render(Scene& scene, int mode, int bands) {
    Panel panel;
    panel.button(kDrawModel).state = uint8_t(mode);
    scene.raster_threads = bands;
    render_frame(scene, panel);
    const size_t n = size_t(scene.render_width * scene.render_height);
    // Copied out because the next render of the same scene draws over these buffers.
    return {std::vector<uint32_t>(scene.frame_buffer.data(), scene.frame_buffer.data() + n),
            std::vector<int32_t>(scene.depth_buffer.data(), scene.depth_buffer.data() + n)};
}

// The expected pictures lie in pictures/ beside this file.
std::string picture_path(int mode) {
    const std::string source = __FILE__;
    return source.substr(0, source.rfind('/')) + "/pictures/mode_" + (mode < 10 ? "0" : "") +
           std::to_string(mode) + ".png";
}

class ModePicture : public testing::TestWithParam<int> {};

} // namespace

// Each mode draws the small object exactly as its
// expected picture shows, and the same for 1, 2, 3 and 16 bands.
TEST_P(ModePicture, MatchesTheExpectedPictureForAnyBandCount) {
    const int mode = GetParam();
    Scene scene;
    set_screen_size(scene, 560, 220); // a 160 x 120 view
    ASSERT_TRUE(allocate_pixel_buffers(scene));
    fill_maps(scene);
    load_ellipsoid(scene);
    prepare_object(scene, kMapPlaneXY, false);
    scene.zoom_scale = 50.0f;
    scene.angle_y = 20;
    scene.angle_x = 36;
    scene.angle_z = 5;
    // The squares 0.25 + 0.25 + 1 sum to 1.5, so q scales the direction to unit length.
    const float q = 1.0f / std::sqrt(1.5f);
    scene.shadow_light_direction = {{0.5f * q, 0.5f * q, q, 0.0f}};
    scene.spot_light_position = {{-100.0f, -80.0f, -300.0f, 0.0f}};

    const Frame one = render(scene, mode, 1);
    for (int bands : {2, 3, 16}) {
        const Frame split = render(scene, mode, bands);
        EXPECT_EQ(split.pixels, one.pixels) << bands << " bands";
        EXPECT_EQ(split.depth, one.depth) << bands << " bands";
    }
    std::vector<uint32_t> colours = one.pixels;
    // A PNG read back has a zero top byte, so it is cleared here, after the band comparison has
    // used all 32 bits.
    for (uint32_t& p : colours) p &= 0x00FFFFFF;
    const int w = scene.render_width, h = scene.render_height;
    // Writing comes before reading, so a rewriting run checks the file it has just written.
    if (rewrite_pictures()) {
        ASSERT_TRUE(write_picture(picture_path(mode), colours, w, h));
    }
    int pw = 0, ph = 0;
    const std::vector<uint32_t> expected = read_picture(picture_path(mode), pw, ph);
    // A failed read leaves both sizes at 0 and stops here, before the loop indexes the empty
    // vector.
    ASSERT_EQ(pw, w);
    ASSERT_EQ(ph, h);
    int differ = 0;
    for (size_t i = 0; i < colours.size(); ++i) differ += colours[i] != expected[i];
    EXPECT_EQ(differ, 0) << "pixels differ from " << picture_path(mode);
}

// The range excludes its end, so modes 0 to 20 run.
INSTANTIATE_TEST_SUITE_P(EveryMode, ModePicture, testing::Range(0, 21));
