#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "core/simd.h"
#include "pipeline/raster_stage.h"
#include "raster/bump_slopes.h"
#include "raster/env_columns.h"

namespace {

uint32_t scramble(uint32_t i, uint32_t salt) {
    return ((i + salt) * 2654435761u >> 8) & 0x00FFFFFF;
}

// One triangle (20, 20), (100, 20), (20, 100) whose three vertices share a
// view normal and a texture coordinate, and maps whose texels differ all over.
struct OneTriangle {
    Scene scene;
    static constexpr int kS = 7, kT = 9;           // texture coordinates
    static constexpr int kEnvS = 306, kEnvT = 153; // sphere coordinates of the normal

    OneTriangle() {
        set_screen_size(scene, 560, 220);
        EXPECT_TRUE(allocate_pixel_buffers(scene));
        scene.vertex_count = 3;
        scene.face_count = 1;
        EXPECT_TRUE(allocate_scene_arrays(scene, false));
        const Vec3 points[3] = {{20, 20, 1}, {100, 20, 2}, {20, 100, 3}};
        for (uint32_t v = 0; v < 3; ++v) {
            scene.view_vertices[v] = points[v];
            scene.view_normals[v] = {0.2f, -0.4f, -std::sqrt(0.8f)};
            scene.tex_coords[v] = pack_tex_coord(kS, kT);
        }
        scene.faces[0] = {0, 1, 2};
        for (uint32_t i = 0; i < uint32_t(kMapEntries); ++i) {
            scene.env_map[i] = scramble(i, 1);
            scene.texture_image[i] = scramble(i, 2);
            scene.shade_map[i] = scramble(i, 3);
            scene.bump_map[i] = 50;
        }
        build_bump_slopes(scene.bump_map.data(), scene.bump_slopes.data());
        build_env_columns(scene.env_map.data(), scene.env_columns.data());
        EXPECT_TRUE(scene.workspace.raster_vertices.allocate(3 * sizeof(RasterVertex)));
    }

    uint32_t draw(int mode) {
        const size_t pixels = size_t(scene.render_width * scene.render_height);
        std::fill_n(scene.frame_buffer.data(), pixels, 0u);
        std::fill_n(scene.depth_buffer.data(), pixels, kFarDepthFixed);
        build_raster_vertices(scene, kRenderModes[mode].setup, {0, 3});
        run_raster_stage(scene, mode);
        return scene.frame_buffer[size_t(30 * scene.render_width + 30)];
    }
    uint32_t env(int row, int column) const { return scene.env_map[size_t(row * 512 + column)]; }
    uint32_t texture() const { return scene.texture_image[size_t(kT * 512 + kS)]; }
    uint32_t shade() const { return scene.shade_map[size_t(kEnvT * 512 + kEnvS)]; }
};

} // namespace

// Each mode hands its filler the right maps and the right coordinates in the
// right places: sphere coordinates from the view normal (s 306, t 153 here),
// texture coordinates from tex_coords.
TEST(ModeDraw, EachModeReadsItsMapsAtItsCoordinates) {
    OneTriangle t;
    struct Case {
        int mode;
        std::function<uint32_t(const OneTriangle&)> expected;
    };
    const Case cases[] = {
        {1, [](const OneTriangle& o) { return o.shade() | 0xFF000000u; }},
        {3, [](const OneTriangle& o) { return o.env(o.kEnvT, o.kEnvS); }},
        {4, [](const OneTriangle& o) { return o.env(o.kEnvS, o.kEnvT); }}, // axes swapped
        {5, [](const OneTriangle& o) { return o.texture(); }},
        {6, [](const OneTriangle& o) { return multiply_bytes(o.texture(), o.shade()); }},
        {7,
         [](const OneTriangle& o) {
             return multiply_bytes(o.env(o.kEnvT, o.kEnvS), o.texture()) | 0xFF000000u;
         }},
        {8,
         [](const OneTriangle& o) { return multiply_bytes(o.env(o.kEnvS, o.kEnvT), o.texture()); }},
    };
    for (const Case& k : cases) EXPECT_EQ(t.draw(k.mode), k.expected(t)) << "mode " << k.mode;
}

TEST(ModeDraw, LineModesDrawOnlyEdgesWithBothEndsInTheView) {
    OneTriangle t;
    t.scene.edge_count = 2;
    t.scene.edges[0] = {0, 1};
    t.scene.edges[1] = {1, 2};
    t.scene.view_vertices[2] = {20, 120, 3}; // y = H: one row below the view
    const int width = t.scene.render_width;
    for (int mode : {9, 11, 12, 13}) {
        t.draw(mode);
        EXPECT_NE(t.scene.frame_buffer[size_t(20 * width + 50)], 0u) << "mode " << mode;
        EXPECT_EQ(t.scene.frame_buffer[size_t(70 * width + 60)], 0u) << "mode " << mode;
    }
    EXPECT_EQ(t.scene.frame_buffer[size_t(20 * width + 50)], 0x0000FF00u);
}

// Its corner past the vertices is never read, whether the view is one band or
// many.
TEST(ModeDraw, FaceWithACornerPastTheVerticesDrawsNothing) {
    for (int workers : {1, 3}) {
        OneTriangle t;
        t.scene.raster_threads = workers;
        t.scene.faces[0] = {0, 1, 3};
        t.draw(2);
        const size_t pixels = size_t(t.scene.render_width * t.scene.render_height);
        EXPECT_EQ(std::count(t.scene.frame_buffer.data(), t.scene.frame_buffer.data() + pixels, 0u),
                  std::ptrdiff_t(pixels))
            << workers;
    }
}

#if LUMENORA_CHECKS
// A mode outside the table is a broken contract, not a quiet mode 2.
TEST(RasterStage, ModeOutsideTheTableAborts) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    OneTriangle t;
    EXPECT_DEATH(run_raster_stage(t.scene, -1), "a render mode is 0 to 20");
    EXPECT_DEATH(run_raster_stage(t.scene, kRenderModeCount), "a render mode is 0 to 20");
    // the per-pixel modes draw in their tile stage: no row-band worker runs them
    for (int mode : {15, 20}) {
        const RasterContext context = {t.scene, mode, 1, 1, {}, {}, nullptr};
        EXPECT_DEATH(render_worker(context, 0), "modes 15 to 20 draw in run_tile_stage");
    }
}
#endif
