/*
 * Checks the single-colour fillers, with integer and with float depths, against coverage worked
 * out in the tests. A pixel is written when its depth is smaller than the stored one, and then
 * colour and depth change together; otherwise both stay. Spans take their ends in either order and
 * leave out the right end. Float depths share the int32_t depth buffer as bit patterns, hence the
 * bit casts when a canvas is filled.
 */
#include <gtest/gtest.h>

#include <bit>
#include <random>

#include "raster/flat_fill.h"
#include "raster_canvas.h"

using namespace raster_test;

namespace {

// Nonzero, so a 0 in the frame means the pixel was not written.
constexpr uint32_t kColour = 0xFF123456;

} // namespace

TEST(FlatSpan, GroupWritesOnlyThePixelsThatPass) {
    Canvas c(8, 2);
    // depths 1000 + 10 x: stored depths make pixels 1, 2 and 5 fail (2 is equal)
    const int32_t stored[8] = {5000, 1000, 1020, 5000, 5000, 1040, 5000, 5000};
    for (int x = 0; x < 8; ++x) c.depth[size_t(8 + x)] = stored[x];
    fill_flat_span(1, {0, 1000}, {8, 1080}, kColour, c.whole(), c.target());
    for (int x = 0; x < 8; ++x) {
        const bool pass = stored[x] > 1000 + 10 * x;
        EXPECT_EQ(c.pixel(x, 1), pass ? kColour : 0u) << x;
        EXPECT_EQ(c.z(x, 1), pass ? 1000 + 10 * x : stored[x]) << x;
    }
}

TEST(FlatSpan, SpanPastTheRightEdgeEndsAtTheLastColumn) {
    Canvas c(8, 3);
    // The right end comes first, and 20 is cut to the width 8, which leaves columns 5, 6 and 7.
    fill_flat_span(1, {20, 0}, {5, 0}, kColour, c.whole(), c.target());
    for (int x = 0; x < 8; ++x) EXPECT_EQ(c.pixel(x, 1), x >= 5 ? kColour : 0u) << x;
    EXPECT_EQ(c.written(), 3);
}

TEST(FlatSpan, EveryLengthAndOffsetMatchesPixelByPixelDrawing) {
    std::mt19937 rng(7);
    for (int trial = 0; trial < 400; ++trial) {
        Canvas c(24, 1);
        for (int32_t& z : c.depth) z = int32_t(rng() % 4000);
        // The filler overwrites depths that pass, so the expected result has to come from a copy.
        const std::vector<int32_t> before = c.depth;
        // -4 .. 25 on a 24-column row, so a span can be cut at either side or be empty.
        const int x1 = int(rng() % 30) - 4, x2 = int(rng() % 30) - 4;
        const int32_t d1 = int32_t(rng() % 4000), d2 = int32_t(rng() % 4000);
        fill_flat_span(0, {x1, d1}, {x2, d2}, kColour, c.whole(), c.target());
        // pixel by pixel from the left end
        const int lo = std::min(x1, x2), hi = std::max(x1, x2);
        const int32_t dl = x1 < x2 ? d1 : d2, dr = x1 < x2 ? d2 : d1;
        // The division truncates and the steps count from the uncut left end: depth 0 at column -4
        // and 80 at column 4 give step 10, so column 0 must hold 40.
        const int32_t step = lo == hi ? 0 : (dr - dl) / (hi - lo);
        for (int x = 0; x < 24; ++x) {
            const int32_t z = dl + step * (x - lo);
            const bool pass = x >= lo && x < hi && z < before[size_t(x)];
            ASSERT_EQ(c.pixel(x, 0), pass ? kColour : 0u) << trial << " x " << x;
            ASSERT_EQ(c.z(x, 0), pass ? z : before[size_t(x)]) << trial << " x " << x;
        }
    }
}

TEST(FlatTriangle, FlatTopTriangleSkipsItsLastRowAndRightEnds) {
    Canvas c(8, 8);
    fill_flat_triangle({pack_point(0, 0), 0}, {pack_point(4, 0), 0}, {pack_point(0, 4), 0}, kColour,
                       c.whole(), c.target());
    // rows 0..3, row y covers columns 0 .. 3 - y
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(c.pixel(x, y), (y < 4 && x < 4 - y) ? kColour : 0u) << x << "," << y;
}

TEST(FlatTriangle, EdgesUseTenFractionBits) {
    Canvas c(24, 18);
    // row 16: the long edge (16, 0)..(0, 17) steps by -16 x 1024 / 17 = -963 and
    // reaches 976 >> 10 = 0, the edge (20, 0)..(0, 17) reaches 1216 >> 10 = 1; with
    // 8 fraction bits both would reach 1 and the row would stay empty
    fill_flat_triangle({pack_point(16, 0), 0}, {pack_point(20, 0), 0}, {pack_point(0, 17), 0},
                       kColour, c.whole(), c.target());
    // With 8 fraction bits the edges would be at 4096 - 16 x 240 = 256 and 5120 - 16 x 301 = 304,
    // and both >> 8 give 1.
    for (int x = 0; x < 24; ++x) EXPECT_EQ(c.pixel(x, 16), x == 0 ? kColour : 0u) << x;
}

TEST(FlatFloatTriangle, DrawsTheInViewPartOfATriangleAboveAndLeftOfTheView) {
    Canvas c(8, 8, std::bit_cast<int32_t>(far_depth_float()));
    fill_flat_triangle_float({pack_point(-2, -2), 1.0f}, {pack_point(6, -2), 1.0f},
                             {pack_point(-2, 6), 1.0f}, kColour, c.whole(), c.target());
    // the edge b..c reaches x = 4 - y on row y
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const bool in = x < 4 - y;
            EXPECT_EQ(c.pixel(x, y), in ? kColour : 0u) << x << "," << y;
            EXPECT_EQ(c.zf(x, y), in ? 1.0f : far_depth_float()) << x << "," << y;
        }
}

TEST(FlatFloatTriangle, AllVerticesLeftOfOrAboveTheViewDrawNothing) {
    Canvas c(8, 8, std::bit_cast<int32_t>(far_depth_float()));
    // Rows 0 to 7 lie in the view, but the largest x is -1.
    fill_flat_triangle_float({pack_point(-1, 0), 1.0f}, {pack_point(-5, 7), 1.0f},
                             {pack_point(-1, 7), 1.0f}, kColour, c.whole(), c.target());
    fill_flat_triangle_float({pack_point(0, -1), 1.0f}, {pack_point(7, -5), 1.0f},
                             {pack_point(7, -1), 1.0f}, kColour, c.whole(), c.target());
    EXPECT_EQ(c.written(), 0);
}

TEST(FlatFloatSpan, GroupAndTailDepthsStepFromTheLeftEnd) {
    Canvas c(8, 1, std::bit_cast<int32_t>(far_depth_float()));
    c.depth[3] = std::bit_cast<int32_t>(1.5f); // nearer than 1.75: kept
    c.depth[6] = std::bit_cast<int32_t>(2.5f); // equal: kept
    // The right end comes first and no band is passed, so the span stays inside the row. The depth
    // step is 1.75 / 7 = 0.25, exact in binary, which lets the checks compare floats for equality.
    fill_flat_span_float(0, {7, 2.75f}, {0, 1.0f}, kColour, c.target());
    for (int x = 0; x < 7; ++x) {
        const bool kept = x == 3 || x == 6;
        EXPECT_EQ(c.pixel(x, 0), kept ? 0u : kColour) << x;
        EXPECT_EQ(c.zf(x, 0), kept ? (x == 3 ? 1.5f : 2.5f) : 1.0f + 0.25f * float(x)) << x;
    }
    EXPECT_EQ(c.pixel(7, 0), 0u);
}
