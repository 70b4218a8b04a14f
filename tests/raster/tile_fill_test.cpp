#include <gtest/gtest.h>

#include "raster/glass_fill.h"
#include "raster/phong_fill.h"
#include "raster/weighted_fill.h"
#include "tile_fixture.h"

using namespace tile_test;

namespace {

const Vec3 kToViewer = {0.0f, 0.0f, -1.0f};

// A triangle covering columns 2..37 of rows 0..29 at depth z, facing the viewer.
void facing_triangle(float z, TileVertex out[3]) {
    out[0] = vertex(2, 0, z);
    out[1] = vertex(80, 30, z);
    out[2] = vertex(2, 30, z);
}

} // namespace

// Every drawn pixel shows the mode-15 colour of its normal, whether it was lit
// four at a time or alone at the end of its span, and stores its depth.
TEST(PhongFill, FlatTriangleShowsTheLitColourAndStoresItsDepth) {
    FloatCanvas canvas(40, 30);
    PhongLight lights[3];
    test_lights(lights);
    TileVertex v[3];
    facing_triangle(7.5f, v);
    fill_phong_triangle(v[0], v[1], v[2], canvas.whole(), inputs_for(canvas, lights));
    const uint32_t expected = expected_phong(lights, kToViewer);
    int drawn = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            if (canvas.z(x, y) == 7.5f) {
                ++drawn;
                ASSERT_EQ(canvas.pixel(x, y), expected) << x << "," << y;
            } else {
                ASSERT_EQ(canvas.pixel(x, y), 0u);
            }
        }
    EXPECT_GT(drawn, 300);
    EXPECT_EQ(canvas.pixel(1, 10), 0u); // left of the triangle
}

// A light exactly opposite the normal (d = -1) still adds its highlight:
// (ambient - diffuse + specular) x base.
TEST(PhongFill, LightFromBehindGivesTheFarSideHighlight) {
    FloatCanvas canvas(40, 30);
    PhongLight lights[3] = {};
    lights[0] = {{{0, 0, 1, 0}}, {{10, 10, 10, 0}}, {{20, 20, 20, 0}}, {{200, 200, 200, 0}}};
    TileVertex v[3];
    facing_triangle(1.0f, v);
    fill_phong_triangle(v[0], v[1], v[2], canvas.whole(), inputs_for(canvas, lights));
    // 210 x (51, 51, 170) = (10710, 10710, 35700), shifted right by 8
    EXPECT_EQ(canvas.pixel(5, 20), 0x008B2929u);
}

TEST(PhongFill, EqualDepthIsNotDrawnANearerOneIs) {
    FloatCanvas canvas(40, 30);
    PhongLight lights[3], other[3];
    test_lights(lights);
    test_lights(other);
    other[0].diffuse = {{90, 10, 10, 0}};
    TileVertex v[3];
    facing_triangle(7.5f, v);
    fill_phong_triangle(v[0], v[1], v[2], canvas.whole(), inputs_for(canvas, lights));
    const std::vector<uint32_t> first = canvas.frame;
    fill_phong_triangle(v[0], v[1], v[2], canvas.whole(), inputs_for(canvas, other));
    EXPECT_EQ(canvas.frame, first);
    facing_triangle(7.0f, v);
    fill_phong_triangle(v[0], v[1], v[2], canvas.whole(), inputs_for(canvas, other));
    EXPECT_EQ(canvas.pixel(5, 20), expected_phong(other, kToViewer));
}

// s = 512 at the edge of a planar projection samples column 510 alone (fs =
// 0), never column 511 or beyond the map.
TEST(PhongTextureFill, CoordinateAboveTheMapSamplesColumn510) {
    FloatCanvas canvas(40, 30);
    for (int t = 0; t < 512; ++t) {
        canvas.texture[size_t(t * 512 + 510)] = 0x00102030u;
        canvas.texture[size_t(t * 512 + 511)] = 0x00FFFFFFu;
    }
    PhongLight lights[3] = {};
    lights[0] = {{{0, 0, -1, 0}}, {{100, 100, 100, 0}}, {{0, 0, 0, 0}}, {{50, 60, 70, 0}}};
    const TileVertex a = vertex(2, 0, 3.0f, kToViewer, 512, 100);
    const TileVertex b = vertex(80, 30, 3.0f, kToViewer, 512, 100);
    const TileVertex c = vertex(2, 30, 3.0f, kToViewer, 512, 100);
    fill_phong_texture_triangle(a, b, c, canvas.whole(), inputs_for(canvas, lights));
    // light (150, 160, 170) times texel (48, 32, 16), shifted right by 8
    for (int x : {3, 4, 5, 6, 7, 8}) EXPECT_EQ(canvas.pixel(x, 25), 0x000A141Cu) << x;
}

// A triangle far larger than a tile, all its corners outside the tile's rows
// and columns, fills the whole tile and nothing outside it.
TEST(TileWalk, LargeTriangleFillsATileItsCornersMiss) {
    FloatCanvas canvas(120, 120);
    PhongLight lights[3];
    test_lights(lights);
    const RasterBand tile = {40, 80, 40, 80};
    const TileVertex a = vertex(-500, -500, 2.0f), b = vertex(700, -500, 2.0f),
                     c = vertex(100, 900, 2.0f);
    fill_phong_triangle(a, b, c, tile, inputs_for(canvas, lights));
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 120; ++x) {
            const bool inside = y >= 40 && y < 80 && x >= 40 && x < 80;
            ASSERT_EQ(canvas.pixel(x, y) != 0, inside) << x << "," << y;
        }
}

// A triangle with varying normals, depths and texture coordinates gives the
// same bits whether the view is one tile or split into several: the values at
// a tile's left column are the repeated sums a whole-view span reaches there.
TEST(TileWalk, SplitIntoTilesGivesTheBitsOfTheWholeView) {
    PhongLight lights[3];
    test_lights(lights);
    const TileVertex a = vertex(-7, 3, 2.0f, {0.3f, -0.2f, -0.9f}, 10, 500);
    const TileVertex b = vertex(95, 40, 9.5f, {-0.6f, 0.1f, -0.7f}, 480, 20);
    const TileVertex c = vertex(20, 77, 4.25f, {0.1f, 0.8f, -0.5f}, 250, 300);
    for (bool textured : {false, true}) {
        auto draw = [&](FloatCanvas& canvas, RasterBand tile, bool wide) {
            for (uint32_t i = 0; i < canvas.texture.size(); ++i)
                canvas.texture[i] = i * 2654435761u;
            TileInputs inputs = inputs_for(canvas, lights);
            inputs.wide = wide;
            if (textured) {
                fill_phong_texture_triangle(a, b, c, tile, inputs);
            } else {
                fill_phong_triangle(a, b, c, tile, inputs);
            }
        };
        FloatCanvas whole(90, 70);
        draw(whole, whole.whole(), false);
        FloatCanvas split(90, 70);
        // columns split at 13, 31, 32 (a tile one column wide) and 61; rows at 35
        const int16_t cols[] = {0, 13, 31, 32, 61, 90}, rows[] = {0, 35, 70};
        for (int r = 0; r < 2; ++r)
            for (int k = 0; k < 5; ++k)
                draw(split, {rows[r], rows[r + 1], cols[k], cols[k + 1]}, false);
        EXPECT_EQ(split.frame, whole.frame) << textured;
        EXPECT_EQ(split.depth, whole.depth) << textured;
        // eight pixels at once, where the processor can, give the same bits
        FloatCanvas wide(90, 70);
        draw(wide, wide.whole(), cpu_has_wide_lanes());
        EXPECT_EQ(wide.frame, whole.frame) << textured;
        EXPECT_EQ(wide.depth, whole.depth) << textured;
    }
}
