/*
 * Checks two fills that multiply a texel by something else: an interpolated vertex colour in one,
 * a texel of a second map in the other. The tests draw small triangles or a single span on a small
 * canvas, with maps made mostly of one repeated texel, and compare pixels and depths with products
 * worked out by hand. In both fills a channel is the product of two bytes shifted right by 8.
 */
#include <gtest/gtest.h>

#include "raster/double_texture_fill.h"
#include "raster/shaded_texture_fill.h"
#include "raster_canvas.h"

using namespace raster_test;

namespace {

// All three corners share colour, depth and coordinate, so interpolation has no effect on the
// result.
void draw_lit(Canvas& c, const std::vector<uint32_t>& texture, GouraudVertex v) {
    const TexCoord t = pack_tex_coord(5, 5);
    fill_gouraud_texture_triangle({pack_point(0, 0), v, t}, {pack_point(4, 0), v, t},
                                  {pack_point(0, 4), v, t}, c.whole(), texture.data(), c.target());
}

} // namespace

TEST(GouraudTextureTriangle, TexelTimesColourKeepsTheHighByte) {
    struct Case {
        uint32_t texel;
        GouraudVertex colour;
        uint32_t expected;
    };
    // Colour members run from the low byte up. {10, 1, 255} on white gives 2550 >> 8 = 9, 255 >> 8
    // = 0 and 65025 >> 8 = 0xFE.
    const Case cases[] = {
        {0x00FFFFFF, {10, 1, 255, 7}, 0x00FE0009}, // white darkens by 1/256
        {0x00FFFFFF, {0, 0, 0, 7}, 0},             // black stays black
        {0x00804020, {255, 128, 64, 7}, 0x0020201F},
    };
    for (const Case& k : cases) {
        Canvas c(6, 6);
        draw_lit(c, std::vector<uint32_t>(size_t(kMapEntries), k.texel), k.colour);
        EXPECT_EQ(c.pixel(1, 1), k.expected) << std::hex << k.texel;
    }
}

TEST(GouraudTextureTriangle, DepthKeepsSevenFractionBits) {
    Canvas c(6, 6);
    draw_lit(c, std::vector<uint32_t>(size_t(kMapEntries), 1), {9, 9, 9, 100});
    EXPECT_EQ(c.z(1, 1), 100 * 128);
    c.depth[size_t(2 * 6 + 1)] = 100 * 128; // an equal depth does not pass
    c.frame[size_t(2 * 6 + 1)] = 0;
    draw_lit(c, std::vector<uint32_t>(size_t(kMapEntries), 1), {9, 9, 9, 100});
    EXPECT_EQ(c.pixel(1, 2), 0u);
}

TEST(GouraudTextureTriangle, ColoursInterpolateAcrossTheSpan) {
    Canvas c(10, 2);
    const std::vector<uint32_t> white(size_t(kMapEntries), 0x00FFFFFF);
    // red 0 at x = 0 to 80 at x = 8: 10 a pixel; 255 x 10 x >> 8
    fill_gouraud_texture_span(0, {0, 0, 0, 0, 0, 0, 0}, {8, 0, 0, 80 * 256, 0, 0, 0}, c.whole(),
                              white.data(), c.target());
    // Column 1 holds 2550 >> 8 = 9 and column 7 holds 17850 >> 8 = 69.
    for (int x = 0; x < 8; ++x) EXPECT_EQ(c.pixel(x, 0), uint32_t((255 * 10 * x) >> 8) << 16) << x;
}

TEST(DoubleTextureTriangle, MultipliesBothTexelsAndSetsTheTopByte) {
    Canvas c(6, 6);
    // Row 600 wraps to row 88. The other texels stay white, so a read elsewhere would give a low
    // byte of 0x7F, not 64 x 128 >> 8 = 0x20.
    std::vector<uint32_t> env(size_t(kMapEntries), 0x00FFFFFF);
    std::vector<uint32_t> texture(size_t(kMapEntries), 0x00FF0080);
    // environment t 600 wraps past the map's end instead of skipping the triangle
    env[size_t((600 * 512 + 3) & 0x3FFFF)] = 0x00FF0040;
    const TexCoord t = pack_tex_coord(9, 9), e = pack_tex_coord(3, 600);
    fill_double_texture_triangle({pack_point(0, 0), 3, t, e}, {pack_point(4, 0), 3, t, e},
                                 {pack_point(0, 4), 3, t, e}, c.whole(), env.data(), texture.data(),
                                 c.target());
    EXPECT_EQ(c.pixel(1, 1), 0xFFFE0020u);
    EXPECT_EQ(c.z(1, 1), 3 * 256);
}
