/*
 * Exercises the window picture in memory: copying a source bitmap into it with clipping, and
 * painting text cells over it. The tests read the result back through pixels(), where pixel (x, y)
 * is at y * width + x.
 */
#include "app/window_image.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(WindowImage, PresentCopiesOneToOneAndClipsAtEveryEdge) {
    WindowImage image;
    image.resize(6, 5);
    const std::vector<uint32_t> source = {1, 2, 3, 4, 5, 6}; // 3 x 2
    const struct {
        int x, y;
        std::vector<uint32_t> expected;
    } cases[] = {
        {1, 1, {0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 0, 0, 0, 4, 5, 6, 0, 0}},
        {-1, -1, {5, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {4, 4, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {-3, 0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        // The size is unchanged, yet the image must come back black: the second case expects 0 at
        // index 7, where the first one drew.
        image.resize(6, 5);
        image.present(source.data(), 3, 2, c.x, c.y);
        // Only the top three rows of six. At (-1, -1) just the source's 5 and 6 remain, at the top
        // left.
        const std::vector<uint32_t> top(image.pixels(), image.pixels() + 18);
        EXPECT_EQ(top, c.expected) << c.x << "," << c.y;
    }
    image.resize(6, 5);
    image.present(source.data(), 3, 2, 4, 4);
    // At (4, 4) only the source's 1 and 2 fit, in the last two pixels of the image.
    EXPECT_EQ(image.pixels()[4 * 6 + 4], 1u);
    EXPECT_EQ(image.pixels()[4 * 6 + 5], 2u);
}

TEST(WindowImage, SystemTextPaintsItsWholeCellsBlack) {
    WindowImage image;
    image.resize(40, 20);
    image.fill(0, 0, 40, 20, 0x777777);
    image.draw_text(2, 2, "|  ", 2);                            // only two characters are drawn
    EXPECT_EQ(image.pixels()[2 * 40 + 2], 0u);                  // cell background
    EXPECT_EQ(image.pixels()[(2 + 5) * 40 + 2 + 3], 0xFFFFFFu); // ink of '|'
    // Column 17 is the last of the second cell: 2 + 2 * 8 - 1.
    EXPECT_EQ(image.pixels()[2 * 40 + 17], 0u);
    EXPECT_EQ(image.pixels()[2 * 40 + 18], 0x777777u); // past the two cells
    EXPECT_EQ(image.pixels()[18 * 40 + 2], 0x777777u); // below the 16 rows
}

} // namespace
