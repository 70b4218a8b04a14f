#include <gtest/gtest.h>

#include "raster/bump_fill.h"
#include "raster/bump_slopes.h"
#include "raster/env_columns.h"
#include "raster_canvas.h"

using namespace raster_test;

namespace {

struct Maps {
    std::vector<uint8_t> bump = std::vector<uint8_t>(size_t(kMapEntries), 40);
    std::vector<uint32_t> env = index_map();
    std::vector<uint32_t> texture = std::vector<uint32_t>(size_t(kMapEntries), 0x00FFFFFF);
    std::vector<uint32_t> slopes = std::vector<uint32_t>(size_t(kMapEntries));
    std::vector<uint32_t> env_columns = std::vector<uint32_t>(size_t(kMapEntries));
    // The maps with the slopes of the heights and the columns of the env_map
    // as they are now.
    BumpMaps view() {
        build_bump_slopes(bump.data(), slopes.data());
        build_env_columns(env.data(), env_columns.data());
        return {bump.data(), slopes.data(), env.data(), texture.data(), env_columns.data()};
    }
};

// A triangle with one texture coordinate and one sphere coordinate at every
// corner, drawn by fill_bump_triangle.
void draw_constant(Canvas& c, Maps& m, TexCoord tex, TexCoord env) {
    fill_bump_triangle({pack_point(0, 0), 3, tex, env}, {pack_point(4, 0), 3, tex, env},
                       {pack_point(0, 4), 3, tex, env}, c.whole(), m.view(), c.target());
}

} // namespace

TEST(BumpTriangle, FlatBumpsReadTheEnvironmentWithSwappedAxes) {
    Canvas c(6, 6);
    Maps m;
    draw_constant(c, m, pack_tex_coord(100, 100), pack_tex_coord(3, 7));
    // row s = 3, column t = 7, where the environment mode reads row 7, column 3
    EXPECT_EQ(c.pixel(0, 0), texel_of(7, 3));
    EXPECT_EQ(c.pixel(1, 2), texel_of(7, 3));
}

TEST(BumpTriangle, SlopesMoveThePositionAcrossTheRingOfHeights) {
    struct Case {
        int16_t s, t;         // texture position
        uint32_t left, right; // indices of the neighbours across the ring
        uint32_t above, below;
    };
    const Case cases[] = {
        {0, 0, 262143, 1, 261632, 512},
        {511, 511, 262142, 0, 261631, 511},
        {511, 0, 510, 512, 262143, 1023},
    };
    for (const Case& k : cases) {
        Canvas c(6, 6);
        Maps m;
        m.bump[k.left] = 50; // gx = 50 - 40
        m.bump[k.right] = 40;
        m.bump[k.above] = 40; // gy = 40 - 60
        m.bump[k.below] = 60;
        draw_constant(c, m, pack_tex_coord(k.s, k.t), pack_tex_coord(100, 200));
        EXPECT_EQ(c.pixel(0, 0), texel_of(200 + 10, 100 - 20)) << k.s << "," << k.t;
    }
}

TEST(BumpTriangle, PositionMovedOffTheMapIsBlackWithItsDepthStored) {
    struct Case {
        int16_t env_s, env_t;
        uint8_t left, right, above, below;
    };
    const Case cases[] = {
        {100, 511, 41, 40, 40, 40}, // column 512
        {100, 0, 40, 41, 40, 40},   // column -1
        {511, 100, 40, 40, 41, 40}, // row 512
        {0, 100, 40, 40, 40, 41},   // row -1
    };
    for (const Case& k : cases) {
        Canvas c(6, 6);
        for (uint32_t& p : c.frame) p = 0x00ABCDEF;
        Maps m;
        const uint32_t i = 50 * 512 + 50;
        m.bump[i - 1] = k.left;
        m.bump[i + 1] = k.right;
        m.bump[i - 512] = k.above;
        m.bump[i + 512] = k.below;
        draw_constant(c, m, pack_tex_coord(50, 50), pack_tex_coord(k.env_s, k.env_t));
        EXPECT_EQ(c.pixel(1, 1), 0u) << k.env_s << "," << k.env_t;
        EXPECT_EQ(c.z(1, 1), 3 * 256);
        EXPECT_EQ(c.pixel(5, 5), 0x00ABCDEFu);
    }
}

TEST(BumpTriangle, CoordinateEdgesStepBy255Over256) {
    Canvas c(10, 12);
    Maps m;
    const TexCoord tex = pack_tex_coord(100, 100);
    // environment s runs 0 .. 100 down the edge (0, 0)..(0, 10): at row 5 it is
    // 5 x 2550 = 12750, whose whole part is 49, not 50
    fill_bump_triangle({pack_point(0, 0), 0, tex, pack_tex_coord(0, 0)},
                       {pack_point(8, 0), 0, tex, pack_tex_coord(0, 0)},
                       {pack_point(0, 10), 0, tex, pack_tex_coord(100, 0)}, c.whole(), m.view(),
                       c.target());
    EXPECT_EQ(c.pixel(0, 5), texel_of(0, 49));
}

TEST(BumpTextureTriangle, MultipliesTheMovedTexelWithTheTexture) {
    Canvas c(6, 6);
    Maps m;
    m.env[size_t(texel_of(7, 3))] = 0x00FF8040;
    const TexCoord tex = pack_tex_coord(100, 100), env = pack_tex_coord(3, 7);
    fill_bump_texture_triangle(
        {{pack_point(0, 0), 3, tex, env}, tex}, {{pack_point(4, 0), 3, tex, env}, tex},
        {{pack_point(0, 4), 3, tex, env}, tex}, c.whole(), m.view(), c.target());
    EXPECT_EQ(c.pixel(1, 1), 0x00FE7F3Fu); // (e x 255) >> 8 per byte
}

// The texture is read at the second coordinates, not at the bump's, also
// in rows long enough for the groups of eight.
TEST(BumpTextureTriangle, ReadsTheTextureAtTheSecondCoordinates) {
    Canvas c(20, 6);
    Maps m;
    m.env[size_t(texel_of(7, 3))] = 0x00FF8040;
    const TexCoord bump = pack_tex_coord(100, 100), second = pack_tex_coord(200, 200),
                   env = pack_tex_coord(3, 7);
    m.texture[100 * 512 + 100] = 0; // white elsewhere
    fill_bump_texture_triangle(
        {{pack_point(0, 0), 3, bump, env}, second}, {{pack_point(16, 0), 3, bump, env}, second},
        {{pack_point(0, 4), 3, bump, env}, second}, c.whole(), m.view(), c.target());
    for (int x : {1, 5, 9}) EXPECT_EQ(c.pixel(x, 1), 0x00FE7F3Fu) << x;
}

TEST(BumpTextureTriangle, OffTheMapStaysBlackWhateverTheTexture) {
    Canvas c(6, 6);
    Maps m;
    m.bump[50 * 512 + 49] = 41; // gx = 1 moves column 511 to 512
    const TexCoord tex = pack_tex_coord(50, 50), env = pack_tex_coord(100, 511);
    fill_bump_texture_triangle(
        {{pack_point(0, 0), 3, tex, env}, tex}, {{pack_point(4, 0), 3, tex, env}, tex},
        {{pack_point(0, 4), 3, tex, env}, tex}, c.whole(), m.view(), c.target());
    EXPECT_EQ(c.pixel(1, 1), 0u);
    EXPECT_EQ(c.z(1, 1), 3 * 256);
}

TEST(BumpTextureTriangle, DepthAlsoStepsBy255Over256) {
    Maps m;
    const TexCoord tex = pack_tex_coord(100, 100);
    Canvas plain(10, 6), textured(10, 6);
    // depth 0 .. 100 down the edge (0, 0)..(0, 4): 6400 a row from fill_bump_triangle,
    // 100 / (4 / 255) = 6375 from fill_bump_texture_triangle
    const MappedCorner a = {pack_point(0, 0), 0, tex, tex}, b = {pack_point(8, 0), 0, tex, tex},
                       c = {pack_point(0, 4), 100, tex, tex};
    fill_bump_triangle(a, b, c, plain.whole(), m.view(), plain.target());
    fill_bump_texture_triangle({a, tex}, {b, tex}, {c, tex}, textured.whole(), m.view(),
                               textured.target());
    EXPECT_EQ(plain.z(0, 1), 6400);
    EXPECT_EQ(textured.z(0, 1), 6375);
}
