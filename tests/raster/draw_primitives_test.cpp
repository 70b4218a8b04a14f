/*
 * Draws spans, lines and rectangle outlines into a zeroed 16 x 16 bitmap and compares single
 * pixels with the colour handed in. A total of nonzero pixels follows in each test, so a stray
 * pixel at an unchecked place also fails.
 */
#include <gtest/gtest.h>

#include <vector>

#include "raster/draw_primitives.h"

namespace {

constexpr int kSize = 16;

struct Canvas {
    std::vector<uint32_t> pixels = std::vector<uint32_t>(kSize * kSize, 0);
    Bitmap32 bitmap() { return {pixels.data(), kSize}; }
    uint32_t at(int x, int y) const { return pixels[size_t(y * kSize + x)]; }
    int count() const {
        // A pixel drawn in colour 0 would not be counted, so the tests draw with 7 or 1.
        int n = 0;
        for (uint32_t p : pixels) n += p != 0;
        return n;
    }
};

} // namespace

TEST(DrawSpan, EqualEndsDrawOnePixelOtherwiseRightEndExcluded) {
    Canvas c;
    draw_span(c.bitmap(), 5, 5, 1, 7);
    draw_span(c.bitmap(), 9, 3, 2, 7);
    EXPECT_EQ(c.at(5, 1), 7u);
    EXPECT_EQ(c.at(3, 2), 7u);
    EXPECT_EQ(c.at(8, 2), 7u);
    EXPECT_EQ(c.at(9, 2), 0u);
    EXPECT_EQ(c.count(), 7);
}

TEST(DrawLine, VerticalLineCoversBothEndRows) {
    Canvas c;
    draw_line(c.bitmap(), 4, 9, 4, 2, 1);
    for (int y = 2; y <= 9; ++y) EXPECT_EQ(c.at(4, y), 1u) << y;
    EXPECT_EQ(c.count(), 8);
}

TEST(DrawLine, ShallowLineDrawsOneRunPerRow) {
    Canvas c;
    draw_line(c.bitmap(), 0, 0, 9, 2, 1);
    // slope = 9 * 65536 / 3; x starts at 0x7FFF: runs [0,3) [3,6) [6,9)
    for (int x = 0; x < 9; ++x) EXPECT_EQ(c.at(x, x / 3), 1u) << x;
    EXPECT_EQ(c.count(), 9);
}

TEST(DrawRectOutline, RowsEndBeforeX2AndColumnsReachY2) {
    Canvas c;
    draw_rect_outline(c.bitmap(), 2, 3, 8, 7, 1);
    for (int x = 2; x < 8; ++x) {
        EXPECT_EQ(c.at(x, 3), 1u);
        EXPECT_EQ(c.at(x, 7), 1u);
    }
    for (int y = 3; y <= 7; ++y) {
        EXPECT_EQ(c.at(2, y), 1u);
        EXPECT_EQ(c.at(8, y), 1u);
    }
    // 20 pixels: the two rows of six, rows 4 to 6 of both columns, and the corners (8, 3) and (8,
    // 7) that the rows leave out.
    EXPECT_EQ(c.count(), 6 * 2 + 3 * 2 + 2);
}
