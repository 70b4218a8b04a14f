#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "core/vector_ops.h"
#include "mesh/mesh_fixtures.h"
#include "mesh/prepare_object.h"
#include "pipeline/motion_blur.h"
#include "pipeline/render_frame.h"
#include "reference_gouraud.h"

namespace {

// A 160 x 120 view with a shade_map whose texels tell their row and column.
void set_up_small_view(Scene& scene) {
    set_screen_size(scene, 560, 220);
    allocate_pixel_buffers(scene);
    scene.zoom_scale = float(scene.render_height / 2);
    for (uint32_t row = 0; row < 512; ++row) {
        for (uint32_t col = 0; col < 512; ++col) {
            scene.shade_map[row * 512 + col] = (row & 0xFF) << 16 | (col & 0xFF) << 8 | (row ^ col);
        }
    }
}

Panel mode_panel(int mode) {
    Panel panel;
    panel.button(kDrawModel).state = uint8_t(mode);
    return panel;
}

} // namespace

TEST(RenderFrame, Mode2PictureMatchesTheStepByStepFrameForAnyBandCount) {
    Scene scene;
    set_up_small_view(scene);
    load_mesh(scene, make_sphere_mesh(7, 11));
    prepare_object(scene, kMapPlaneXY, false);
    scene.angle_y = 21;
    scene.angle_x = 40;
    scene.angle_z = 3;
    // zoomed past the view: triangles cross the view's edges and whole bands
    scene.zoom_scale = 95.0f;
    const Panel panel = mode_panel(2);
    for (int bands : {1, 2, 3, 16}) {
        scene.raster_threads = bands;
        render_frame(scene, panel);
        std::vector<uint32_t> frame;
        std::vector<int32_t> depth;
        reference::render_mode2(scene, frame, depth);
        const size_t pixels = frame.size();
        ASSERT_EQ(std::memcmp(frame.data(), scene.frame_buffer.data(), 4 * pixels), 0) << bands;
        ASSERT_EQ(std::memcmp(depth.data(), scene.depth_buffer.data(), 4 * pixels), 0) << bands;
        // the picture is not trivially empty or full
        const size_t drawn = size_t(std::count_if(depth.begin(), depth.end(),
                                                  [](int32_t d) { return d != kFarDepthFixed; }));
        EXPECT_GT(drawn, pixels / 2);
        EXPECT_LT(drawn, pixels);
    }
}

TEST(RenderFrame, DepthBufferClearedToTheModesFarValue) {
    Scene scene;
    set_up_small_view(scene);
    const size_t pixels = size_t(scene.render_width * scene.render_height);
    struct Case {
        int mode;
        uint32_t far;
        size_t words;
    };
    for (const Case& c :
         {Case{2, uint32_t(kFarDepthFixed), pixels}, Case{10, kFarDepthFloatBits, pixels},
          Case{19, kFarDepthFloatBits, 4 * pixels}}) {
        std::memset(scene.depth_buffer.data(), 0x5A, scene.depth_buffer.bytes());
        scene.frame_buffer[7] = 0x123456;
        render_frame(scene, mode_panel(c.mode));
        const uint32_t* words = reinterpret_cast<const uint32_t*>(scene.depth_buffer.data());
        EXPECT_EQ(words[0], c.far) << c.mode;
        EXPECT_EQ(words[c.words - 1], c.far) << c.mode;
        if (c.words < scene.depth_buffer.capacity()) {
            EXPECT_EQ(words[c.words], 0x5A5A5A5Au) << c.mode;
        }
        EXPECT_EQ(scene.frame_buffer[7], 0u) << c.mode;
    }
}

// Whoever clears the view, no pixel or depth of the last frame is left: a
// frame drawn over garbage equals one drawn over cleared buffers, with the
// view in one part or many, for integer and float depths, the shadow mode and
// the tile modes.
TEST(RenderFrame, NothingOfTheLastFrameIsLeftForAnyWorkerCount) {
    Scene scene;
    set_up_small_view(scene);
    load_mesh(scene, make_sphere_mesh(7, 11));
    prepare_object(scene, kMapPlaneXY, false);
    scene.zoom_scale = 40.0f; // the sphere leaves bands above and below it empty
    const size_t pixels = size_t(scene.render_width * scene.render_height);
    for (int mode : {0, 1, 2, 10, 14, 15, 19, 20}) {
        const size_t depth_bytes = (mode == 19 ? 16 : 4) * pixels; // four layers in mode 19
        for (int bands : {1, 3, 16}) {
            scene.raster_threads = bands;
            std::memset(scene.frame_buffer.data(), 0, scene.frame_buffer.bytes());
            std::memset(scene.depth_buffer.data(), 0, scene.depth_buffer.bytes());
            render_frame(scene, mode_panel(mode));
            const std::vector<uint32_t> frame(scene.frame_buffer.data(),
                                              scene.frame_buffer.data() +
                                                  scene.frame_buffer.capacity());
            std::vector<uint8_t> depth(depth_bytes);
            std::memcpy(depth.data(), scene.depth_buffer.data(), depth_bytes);
            std::memset(scene.frame_buffer.data(), 0xA5, scene.frame_buffer.bytes());
            std::memset(scene.depth_buffer.data(), 0x80, scene.depth_buffer.bytes());
            render_frame(scene, mode_panel(mode));
            ASSERT_EQ(std::memcmp(frame.data(), scene.frame_buffer.data(), 4 * frame.size()), 0)
                << mode << " " << bands;
            ASSERT_EQ(std::memcmp(depth.data(), scene.depth_buffer.data(), depth_bytes), 0)
                << mode << " " << bands;
        }
    }
}

TEST(RenderFrame, MergedObjectIsScaledAndPlacedBySignedPosition) {
    Scene scene;
    set_up_small_view(scene);
    scene.vertex_count = 4;
    scene.face_count = 1;
    allocate_scene_arrays(scene, false);
    const Vec3 points[4] = {
        {0.5f, 0.25f, 0.1f}, {-0.3f, 0.2f, 0.6f}, {0.5f, 0.25f, 0.1f}, {-0.3f, 0.2f, 0.6f}};
    std::copy(points, points + 4, scene.vertices.data());
    scene.faces[0] = {0, 1, 2};
    scene.angle_y = 30;
    scene.merged_vertex_count = 2;
    const Panel panel = mode_panel(2);

    // the default placement leaves the merged copy where the object is
    render_frame(scene, panel);
    EXPECT_EQ(std::memcmp(&scene.view_vertices[2], &scene.view_vertices[0], 24), 0);

    // dragged left of the panel: the position is negative and moves the copy
    // left by twice its distance from 200, at twice the scale
    scene.merge_position[0] = -10;
    scene.merge_position[2] = 230;
    scene.merge_scale = 400;
    render_frame(scene, panel);
    const Vec3 own = scene.view_vertices[0];
    const Vec3 merged = scene.view_vertices[2];
    const float cx = float(scene.view_center[0]), cy = float(scene.view_center[1]);
    EXPECT_FLOAT_EQ(merged.x - (-420.0f + cx), 2.0f * (own.x - cx));
    EXPECT_FLOAT_EQ(merged.y - cy, 2.0f * (own.y - cy));
    EXPECT_FLOAT_EQ(merged.z - 60.0f, 2.0f * own.z);
    EXPECT_EQ(merge_offset(scene).x, -420.0f + cx);
}

TEST(RenderFrame, QuarterTurnAboutTheVerticalAxis) {
    float m[3][3];
    build_rotation_matrix(0, 64, 0, 3.14159265358979f / 128.0f, m);
    Vec3 p = {1.0f, 0.0f, 0.0f}, q;
    transform_points(&p, &q, 1, m);
    EXPECT_NEAR(q.x, 0.0f, 1e-6f);
    EXPECT_NEAR(q.y, 0.0f, 1e-6f);
    EXPECT_NEAR(q.z, -1.0f, 1e-6f);
}

namespace {
// motion_blur written out byte by byte
void blur_reference(std::vector<uint32_t>& f, int w, int h) {
    auto byte = [&](size_t pixel, int b) { return int((f[pixel] >> (8 * b)) & 0xFF); };
    std::fill_n(f.begin(), w, 0u);
    for (size_t p = size_t(w); p < size_t(w * (h - 3)); p += 4) {
        for (size_t i = p; i < p + 4; ++i) {
            uint32_t out = 0;
            for (int b = 0; b < 4; ++b) {
                const int v = (byte(i + size_t(w), b) + byte(i - size_t(w), b) + 1) / 2;
                const int hz = (byte(i - 4, b) + byte(i + 4, b) + 1) / 2;
                out |= uint32_t(std::max((v + hz + 1) / 2 - 1, 0)) << (8 * b);
            }
            f[i] = out;
        }
    }
    std::fill_n(f.begin() + w * (h - 3), w, 0u);
}
} // namespace

TEST(MotionBlur, MatchesTheByteByByteAverage) {
    std::mt19937 random(5);
    const int w = 16, h = 9;
    std::vector<uint32_t> frame(size_t(w * h));
    for (uint32_t& p : frame) p = uint32_t(random());
    frame[size_t(2 * w + 5)] = 0; // a zero byte next to others stays at 0 at most
    std::vector<uint32_t> expected = frame;
    blur_reference(expected, w, h);
    motion_blur(frame.data(), w, h);
    EXPECT_EQ(frame, expected);
}

TEST(MotionBlur, ClearsTheFirstRowAndRowHMinus3AndKeepsTheLastTwo) {
    const int w = 8, h = 8;
    std::vector<uint32_t> frame(size_t(w * h), 0x808080);
    motion_blur(frame.data(), w, h);
    EXPECT_EQ(frame[3], 0u);
    EXPECT_LT(frame[size_t(3 * w + 4)] & 0xFF, 0x80u); // faded
    EXPECT_EQ(frame[size_t(5 * w + 1)], 0u);

    EXPECT_EQ(frame[size_t(7 * w + 1)], 0x808080u); // last two rows kept
}
