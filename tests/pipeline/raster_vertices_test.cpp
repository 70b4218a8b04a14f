#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include "pipeline/raster_stage.h"

namespace {

// A coordinate or normal component: mostly in the view's range, with halves
// (ties of the rounding), values past the i16 range, infinities and NaN.
float any_value(std::mt19937& random, float range) {
    static constexpr float kSpecial[] = {0.5f,
                                         -0.5f,
                                         2.5f,
                                         -1.5f,
                                         40000.0f,
                                         -40000.0f,
                                         1e30f,
                                         -0.0f,
                                         std::numeric_limits<float>::infinity(),
                                         std::numeric_limits<float>::quiet_NaN()};
    if (random() % 6 == 0) return kSpecial[random() % std::size(kSpecial)];
    return std::uniform_real_distribution<float>(-range, range)(random);
}

} // namespace

// Raster vertices built four at a time are those built one at a time (a
// one-vertex range), for every setup that reads the lanes, from ranges that
// start and end off a multiple of four.
TEST(RasterVertices, FourAtATimeGiveWhatOneAtATimeGives) {
    constexpr int kCount = 203;
    Scene scene;
    set_screen_size(scene, 560, 220);
    ASSERT_TRUE(allocate_pixel_buffers(scene)); // and the maps
    scene.vertex_count = kCount;
    scene.face_count = 0;
    ASSERT_TRUE(allocate_scene_arrays(scene, false));
    ASSERT_TRUE(scene.workspace.raster_vertices.allocate(kCount * sizeof(RasterVertex)));
    std::mt19937 random(31);
    for (uint32_t i = 0; i < uint32_t(kMapEntries); ++i) scene.shade_map[i] = random();
    for (int v = 0; v < kCount; ++v) {
        scene.view_vertices[size_t(v)] = {any_value(random, 2000.0f), any_value(random, 2000.0f),
                                          any_value(random, 30000.0f)};
        scene.view_normals[size_t(v)] = {any_value(random, 1.2f), any_value(random, 1.2f),
                                         any_value(random, 1.2f)};
    }
    scene.spot_light_position = {{-100.0f, -80.0f, -300.0f, 0.0f}};
    scene.light_sources[0] = {{0, 0, -1}, {51, 71, 11, 0}, {15, 99, 17, 0}, {255, 255, 5, 0}, 5};
    for (VertexSetup setup : {VertexSetup::kPointsOnly, VertexSetup::kShadeColours,
                              VertexSetup::kSphereCoords, VertexSetup::kSpotLight}) {
        RasterVertex* out = scene.workspace.raster_vertices.data();
        for (int v = 0; v < kCount; ++v) build_raster_vertices(scene, setup, {v, v + 1});
        std::vector<RasterVertex> one_by_one(out, out + kCount);
        std::memset(static_cast<void*>(out), 0x77, kCount * sizeof(RasterVertex));
        build_raster_vertices(scene, setup, {0, 1});
        build_raster_vertices(scene, setup, {1, kCount - 2});
        build_raster_vertices(scene, setup, {kCount - 2, kCount});
        ASSERT_EQ(std::memcmp(one_by_one.data(), out, kCount * sizeof(RasterVertex)), 0)
            << int(setup);
    }
}
