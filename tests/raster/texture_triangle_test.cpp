/*
 * Checks the nearest-texel triangle and span fills against a map whose expected texel at (s, t)
 * comes from texel_of, so a pixel's colour tells which coordinate was read. The triangle tests
 * settle which pixels are filled and what happens at the map's edges. The span tests settle left
 * clipping, the depth comparison and the agreement of the two span routines. Span ends carry
 * coordinates and depths with 8 fraction bits, while triangle corners take whole numbers.
 */
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "raster/texture_triangle.h"
#include "raster_canvas.h"

using namespace raster_test;

namespace {

// Built on the first call and then shared by the tests that use it.
const std::vector<uint32_t>& identity() {
    static const std::vector<uint32_t> map = index_map();
    return map;
}

// The triangle (0, 0), (8, 0), (0, 8) with s = x and t = y at its corners.
void draw_gradient(Canvas& c, TexCoord ta, TexCoord tb, TexCoord tc) {
    fill_texture_triangle({pack_point(0, 0), 10, ta}, {pack_point(8, 0), 10, tb},
                          {pack_point(0, 8), 10, tc}, c.whole(), identity().data(), c.target());
}

} // namespace

TEST(TextureTriangle, EachPixelCopiesTheNearestTexel) {
    Canvas c(10, 10);
    draw_gradient(c, pack_tex_coord(0, 0), pack_tex_coord(8, 0), pack_tex_coord(0, 8));
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) {
            // The right and bottom edges are left out: row 0 fills columns 0 to 7, row 7 only
            // column 0 and row 8 nothing.
            const bool in = y < 8 && x < 8 - y;
            EXPECT_EQ(c.pixel(x, y), in ? texel_of(x, y) : 0u) << x << "," << y;
            EXPECT_EQ(c.z(x, y), in ? 10 * 256 : kFarDepthFixed) << x << "," << y;
        }
}

TEST(TextureTriangle, CoordinateOf512ReadsTheLastTexelAndOthersOutsideSkip) {
    struct Case {
        int16_t s, t;
        bool drawn;
        uint32_t texel;
    };
    const Case cases[] = {
        {512, 5, true, texel_of(511, 5)},
        {5, 512, true, texel_of(5, 511)},
        {511, 511, true, texel_of(511, 511)},
        {513, 5, false, 0},
        {5, -1, false, 0},
        {-300, 5, false, 0},
    };
    for (const Case& k : cases) {
        Canvas c(10, 10);
        const TexCoord same = pack_tex_coord(k.s, k.t);
        // Equal corners make the whole triangle read one coordinate, so both probed pixels must
        // agree. (3, 4) is the last pixel of row 4.
        draw_gradient(c, same, same, same);
        EXPECT_EQ(c.pixel(0, 0), k.drawn ? k.texel : 0u) << k.s << "," << k.t;
        EXPECT_EQ(c.pixel(3, 4), k.drawn ? k.texel : 0u) << k.s << "," << k.t;
    }
}

TEST(TextureSpan, LeftClipAdvancesTheCoordinates) {
    Canvas c(8, 2);
    // s runs 0 .. 12 over x = -4 .. 8: column 0 reads s = 4
    fill_texture_span(1, {-4, 0, 3 * 256, 0}, {8, 12 * 256, 3 * 256, 0}, identity().data(),
                      c.whole(), c.target());
    // Twelve texels over twelve pixels is a step of 1, so column 7 reads s = 11.
    for (int x = 0; x < 8; ++x) EXPECT_EQ(c.pixel(x, 1), texel_of(x + 4, 3)) << x;
}

TEST(TextureSpan, NearerStoredDepthKeepsThePixel) {
    Canvas c(4, 1);
    c.depth[1] = 256; // nearer than the span's 512
    c.depth[2] = 512; // equal: kept as well
    fill_texture_span(0, {0, 0, 0, 512}, {4, 4 * 256, 0, 512}, identity().data(), c.whole(),
                      c.target());
    EXPECT_EQ(c.pixel(0, 0), texel_of(0, 0));
    EXPECT_EQ(c.pixel(1, 0), 0u);
    EXPECT_EQ(c.pixel(2, 0), 0u);
    EXPECT_EQ(c.z(1, 0), 256);
    // Reading texel 3 here shows that the coordinates also advance over the two pixels the depth
    // comparison rejected.
    EXPECT_EQ(c.pixel(3, 0), texel_of(3, 0));
}

// The four-pixel groups against the one-pixel twin: ends in either order,
// clipped on both sides, coordinates beyond the map and a stored depth that
// lets some lanes of a group pass and others not.
TEST(TextureSpan, GroupsOfFourDrawWhatThePixelByPixelTwinDraws) {
    // The fixed seed repeats the same sequence on each run, so the iteration printed on a failure
    // can be reproduced.
    std::mt19937 rng(17);
    const std::vector<uint32_t> map = index_map();
    for (int i = 0; i < 2000; ++i) {
        auto end = [&] {
            // x falls in -20..59 around a 40-pixel row, and s and t in about -390..1171 texels
            // around a 512-texel map. Braced initialisers are evaluated left to right, which fixes
            // the member each random number goes to.
            return TextureSpanEnd{int(rng() % 80) - 20, int32_t(rng() % 400000) - 100000,
                                  int32_t(rng() % 400000) - 100000,
                                  int32_t(rng() % 2000000) - 1000000};
        };
        const TextureSpanEnd a = end(), b = end();
        Canvas vector_canvas(40, 2), scalar_canvas(40, 2);
        for (size_t p = 0; p < vector_canvas.depth.size(); ++p)
            vector_canvas.depth[p] = scalar_canvas.depth[p] = int32_t(rng() % 2000000) - 1000000;
        fill_texture_span(1, a, b, map.data(), vector_canvas.whole(), vector_canvas.target());
        fill_texture_span_scalar(1, a, b, map.data(), scalar_canvas.whole(),
                                 scalar_canvas.target());
        ASSERT_EQ(vector_canvas.frame, scalar_canvas.frame) << i;
        ASSERT_EQ(vector_canvas.depth, scalar_canvas.depth) << i;
    }
}
