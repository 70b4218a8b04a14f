/*
 * Checks Gouraud lines, textured lines and node plotting, mostly by the exact set of pixels they
 * write. The identity map holds each texel's own index, so the colour of a pixel tells which texel
 * was read. Both kinds of line leave out one end and draw nothing when an end is outside the view.
 * Textured lines test and store depth, so earlier lines in a canvas affect later ones; node
 * plotting leaves the depth as it was.
 */
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "raster/node_plot.h"
#include "raster/shaded_line.h"
#include "raster/textured_line.h"
#include "raster_canvas.h"

using namespace raster_test;

namespace {

const std::vector<uint32_t>& identity() {
    static const std::vector<uint32_t> map = index_map();
    return map;
}

// Pixels of value 0 are left out, so a line's black end, such as (10, 10) in the first test, is
// missing from the set.
std::set<std::pair<int, int>> written_pixels(const Canvas& c) {
    std::set<std::pair<int, int>> out;
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x)
            if (c.pixel(x, y) != 0) out.insert({x, y});
    return out;
}

// The components run blue, green, red: a third of the way from black to 30, 60, 90 gives 10, 20,
// 30, packed as 0x1E140A.
const F32x4 kBlack = set4(0.0f, 0.0f, 0.0f, 1.0f), kWhite = set4(255.0f, 255.0f, 255.0f, 1.0f);

} // namespace

TEST(GouraudLine, HorizontalLineStopsBeforeItsSecondEnd) {
    Canvas c(20, 20);
    draw_gouraud_line({10, 10, kBlack}, {13, 10, set4(30.0f, 60.0f, 90.0f, 1.0f)}, c.whole(),
                      c.target());
    EXPECT_EQ(c.pixel(10, 10), 0u); // U's colour, black
    EXPECT_EQ(c.pixel(11, 10), 0x001E140Au);
    EXPECT_EQ(c.pixel(12, 10), 0x003C2814u);
    draw_gouraud_line({10, 12, kWhite}, {13, 12, kWhite}, c.whole(), c.target());
    EXPECT_EQ(written_pixels(c),
              (std::set<std::pair<int, int>>{{11, 10}, {12, 10}, {10, 12}, {11, 12}, {12, 12}}));
}

TEST(GouraudLine, CoincidingEndsDrawOnePixelOfTheUpperColour) {
    Canvas c(8, 8);
    draw_gouraud_line({3, 4, set4(1.0f, 2.0f, 3.0f, 1.0f)}, {3, 4, kWhite}, c.whole(), c.target());
    EXPECT_EQ(c.pixel(3, 4), 0x00030201u);
    EXPECT_EQ(c.written(), 1);
}

TEST(GouraudLine, RunsTakeTheShapeOfTheLineAndColourGoesLeftToRight) {
    Canvas c(16, 8);
    // The line starts in black, which a frame of zeros could not tell from unwritten pixels.
    for (uint32_t& p : c.frame) p = 0xEEEEEEEE;
    // U is the upper end (9, 0), black; x steps by -9 x 65536 / 3 from 9.5, so
    // each row gets a run of three pixels, and the blue channel steps by
    // 90 / 9 = 10 per pixel, left to right within a run
    draw_gouraud_line({0, 2, set4(90.0f, 0.0f, 0.0f, 1.0f)}, {9, 0, kBlack}, c.whole(), c.target());
    const int runs[3] = {6, 3, 0};
    int written = 0;
    for (int y = 0; y < 3; ++y)
        for (int k = 0; k < 3; ++k) {
            // Row 0 holds blue 0, 10, 20 in columns 6 to 8 and row 2 holds 60, 70, 80 in columns 0
            // to 2, so colour rises to the right although the runs move left.
            EXPECT_EQ(c.pixel(runs[y] + k, y), uint32_t(10 * (3 * y + k))) << y << " " << k;
            ++written;
        }
    for (uint32_t p : c.frame) written -= p != 0xEEEEEEEE;
    EXPECT_EQ(written, 0);
}

TEST(LineModes, EndOnePixelOutsideTheViewDrawsNothing) {
    // One step past each side of the 8 x 8 view. The other end (2, 2) lies inside, yet the whole
    // line is dropped, not clipped.
    const std::pair<int, int> outside[] = {{8, 3}, {3, -1}, {-1, 3}, {3, 8}};
    for (auto [x, y] : outside) {
        Canvas c(8, 8);
        draw_gouraud_line({2, 2, kWhite}, {x, y, kWhite}, c.whole(), c.target());
        draw_textured_line({2, 2, 0, 1, 1}, {int16_t(x), int16_t(y), 0, 1, 1}, identity().data(),
                           c.whole(), c.target());
        EXPECT_EQ(c.written(), 0) << x << "," << y;
        EXPECT_EQ(c.z(2, 2), kFarDepthFixed);
    }
}

TEST(TexturedLine, FiveDirectionsDrawFromTheLowerMajorEndUpToTheOther) {
    struct Case {
        TexturedLineEnd p, q;
        std::set<std::pair<int, int>> pixels;
    };
    // s is 1 so that no texel read is 0, which written_pixels would miss. The truncated step
    // decides where the minor coordinate changes: 256 + 3 x 85 = 511 is still 1, and 256 + 4 x 85
    // = 596 is 2.
    const Case cases[] = {
        {{3, 6, 0, 1, 0}, {3, 2, 0, 1, 0}, {{3, 2}, {3, 3}, {3, 4}, {3, 5}}}, // vertical
        {{10, 10, 0, 1, 0}, {13, 10, 0, 1, 0}, {{10, 10}, {11, 10}, {12, 10}}},
        {{5, 1, 0, 1, 0}, {2, 4, 0, 1, 0}, {{2, 4}, {3, 3}, {4, 2}}}, // diagonal
        // steep and shallow: the minor coordinate steps by 2 x 256 / 6 = 85
        {{1, 1, 0, 1, 0}, {3, 7, 0, 1, 0}, {{1, 1}, {1, 2}, {1, 3}, {1, 4}, {2, 5}, {2, 6}}},
        {{1, 1, 0, 1, 0}, {7, 3, 0, 1, 0}, {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 2}, {6, 2}}},
        {{4, 4, 0, 1, 0}, {4, 4, 9, 1, 0}, {}}, // coinciding
    };
    for (const Case& k : cases) {
        Canvas c(16, 16);
        draw_textured_line(k.p, k.q, identity().data(), c.whole(), c.target());
        EXPECT_EQ(written_pixels(c), k.pixels) << k.p.x << "," << k.p.y;
    }
}

TEST(TexturedLine, LineOnePixelLongDrawsItsLowerMajorEndInItsBandOnly) {
    const TexturedLineEnd p = {5, 5, 7, 3, 4};
    for (int dx = -1; dx <= 1; ++dx) {
        for (int dy = -1; dy <= 1; ++dy) {
            if (dx == 0 && dy == 0) continue;
            const TexturedLineEnd q = {int16_t(5 + dx), int16_t(5 + dy), 9, 10, 11};
            // the end with the smaller major coordinate: y only for vertical lines
            const TexturedLineEnd& end = (dx == 0 ? dy < 0 : dx < 0) ? q : p;
            Canvas c(12, 12);
            // Stops just above the row to be drawn. For q = (4, 6) it holds rows 0 to 5, which
            // include p, and p must still not appear.
            const RasterBand above = {0, int16_t(end.y), 0, 12};
            draw_textured_line(p, q, identity().data(), above, c.target());
            EXPECT_EQ(c.written(), 0) << dx << "," << dy;
            draw_textured_line(p, q, identity().data(), c.whole(), c.target());
            EXPECT_EQ(written_pixels(c), (std::set<std::pair<int, int>>{{end.x, end.y}}))
                << dx << "," << dy;
            EXPECT_EQ(c.pixel(end.x, end.y), texel_of(end.s, end.t)) << dx << "," << dy;
            EXPECT_EQ(c.z(end.x, end.y), end.depth * 256) << dx << "," << dy;
        }
    }
}

TEST(TexturedLine, TexelsAndDepthStepAlongTheLine) {
    Canvas c(16, 4);
    draw_textured_line({10, 1, 40, 20, 5}, {2, 1, 0, 28, 9}, identity().data(), c.whole(),
                       c.target());
    // from (2, 1): s 28 -> 20 and t 9 -> 5 over 8 pixels, depth 0 -> 40
    for (int k = 0; k < 8; ++k) {
        // t falls by a half per pixel and its whole part is read: 9, 8.5, 8, 7.5 give 9, 8, 8, 7,
        // which the integer division (k + 1) / 2 reproduces.
        EXPECT_EQ(c.pixel(2 + k, 1), texel_of(28 - k, 9 - (k + 1) / 2)) << k;
        EXPECT_EQ(c.z(2 + k, 1), k * 5 * 256) << k;
    }
}

TEST(TexturedLine, SteepLineStoresItsDepthForLaterLines) {
    Canvas c(12, 12);
    // steep line x = 5 + k / 4 over rows 1 .. 8, depth 0 -> 80: at row 5 the
    // depth is 40 x 256 and the column 6
    draw_textured_line({5, 1, 0, 7, 0}, {7, 9, 80, 7, 0}, identity().data(), c.whole(), c.target());
    // The checks below rest on this depth, so the test stops if it is not there.
    ASSERT_EQ(c.z(6, 5), 40 * 256);
    draw_textured_line({2, 5, 60, 9, 0}, {11, 5, 60, 9, 0}, identity().data(), c.whole(),
                       c.target());
    EXPECT_EQ(c.pixel(6, 5), texel_of(7, 0)); // the farther line is hidden there
    EXPECT_EQ(c.pixel(7, 5), texel_of(9, 0));
    draw_textured_line({2, 5, 30, 3, 0}, {11, 5, 30, 3, 0}, identity().data(), c.whole(),
                       c.target());
    EXPECT_EQ(c.pixel(6, 5), texel_of(3, 0)); // the nearer one is not
}

TEST(NodePlot, RoundedPositionsInsideTheViewBecomeWhite) {
    Canvas c(8, 6);
    const Vec3 nodes[] = {{2.4f, 1.6f, 0},  {8.0f, 2.0f, 0},  {7.4f, 6.0f, 0},
                          {-0.6f, 3.0f, 0}, {7.49f, 5.4f, 0}, {-0.4f, -0.5f, 0}};
    // Positions round to the nearest pixel before they are held against the view: -0.4 and -0.5
    // become 0 and are kept, -0.6 becomes -1 and is not, and 8.0 lies past column 7.
    for (const Vec3& node : nodes) plot_node(node, c.whole(), c.target());
    EXPECT_EQ(written_pixels(c), (std::set<std::pair<int, int>>{{2, 2}, {7, 5}, {0, 0}}));
    EXPECT_EQ(c.pixel(2, 2), kNodeColour);
    EXPECT_EQ(c.z(2, 2), kFarDepthFixed);
}
