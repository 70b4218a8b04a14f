#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "raster/background_fill.h"
#include "raster/shadow_fill.h"
#include "raster/texture_triangle.h"
#include "raster_canvas.h"

using namespace raster_test;

// Over a cleared depth buffer a background triangle draws the pixels and
// depths of the texture filler, each texel darkened where its pixel is
// marked; in a band it draws that band's rows alone. Random triangles that
// cross the canvas's edges, in a canvas of a width neither of 4 nor of 8.
TEST(BackgroundTriangle, DrawsTheTextureTriangleDarkenedWhereMarked) {
    std::mt19937 random(11);
    const std::vector<uint32_t> map = index_map();
    auto corner = [&] {
        return TextureCorner{
            pack_point(int16_t(int(random() % 70) - 10), int16_t(int(random() % 50) - 10)),
            int16_t(random() % 3000), pack_tex_coord(int(random() % 513), int(random() % 513))};
    };
    for (int i = 0; i < 500; ++i) {
        Canvas texture(51, 31), background(51, 31);
        std::vector<uint8_t> marks(texture.frame.size());
        for (uint8_t& m : marks) m = uint8_t(random() % 3 == 0);
        const TextureCorner a = corner(), b = corner(), c = corner();
        const RasterBand band =
            i % 2 ? texture.whole() : RasterBand{int16_t(random() % 31), 31, 0, 51};
        const bool marked = i % 5 != 0;
        fill_texture_triangle(a, b, c, band, map.data(), texture.target());
        for (int y = 0; y < 31; ++y)
            for (int x = 0; x < 51; ++x)
                if (marked && texture.z(x, y) != kFarDepthFixed)
                    darken_marked_pixels(y, x, x + 1, texture.target(), marks.data());
        fill_background_triangle(a, b, c, band, map.data(), marked ? marks.data() : nullptr,
                                 background.target());
        ASSERT_EQ(background.frame, texture.frame) << i;
        ASSERT_EQ(background.depth, texture.depth) << i;
    }
}

// The shadow mode's two background triangles over a whole view wide enough
// for its rows to run down the map's columns, a column of its own for each
// row: the texels of the texture filler in every row.
TEST(BackgroundTriangle, TheViewsTwoTrianglesDrawTheTextureFillersTexels) {
    const std::vector<uint32_t> map = index_map();
    const int16_t w = 1250, h = 60, z = 5500; // t steps by 104 a pixel: down a column
    const TextureCorner top_left = {pack_point(1, 1), z, pack_tex_coord(1, 1)};
    const TextureCorner top_right = {pack_point(w, 1), z, pack_tex_coord(1, 511)};
    const TextureCorner bottom_left = {pack_point(1, h), z, pack_tex_coord(511, 1)};
    const TextureCorner bottom_right = {pack_point(w, h), z, pack_tex_coord(511, 511)};
    Canvas texture(w, h), background(w, h);
    const TextureCorner triangles[2][3] = {{top_left, top_right, bottom_left},
                                           {top_right, bottom_right, bottom_left}};
    for (const auto& t : triangles) {
        fill_texture_triangle(t[0], t[1], t[2], texture.whole(), map.data(), texture.target());
        fill_background_triangle(t[0], t[1], t[2], background.whole(), map.data(), nullptr,
                                 background.target());
    }
    EXPECT_EQ(background.written(), (w - 1) * (h - 1));
    EXPECT_EQ(background.frame, texture.frame);
    EXPECT_EQ(background.depth, texture.depth);
}
