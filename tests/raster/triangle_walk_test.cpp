#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "raster/triangle_walk.h"

namespace {

struct Corner {
    int x, y, order;
};

// Whether the walk of the sorted triangle hands any row in top <= y < bottom
// whose 24.8 x ends differ and reach into columns 0 .. width - 1.
bool walk_draws(const Corner& a, const Corner& b, const Corner& c, int top, int bottom, int width) {
    const auto edge = [](const Corner& p, const Corner& q) {
        return FixedEdge<1>{{p.x * 256}, {step_24_8(q.x - p.x, q.y - p.y)}};
    };
    bool draws = false;
    walk_triangle_rows(a.y, b.y, c.y, top, bottom, edge(a, c), edge(a, b), edge(b, c),
                       [&](int, const FixedEdge<1>& l, const FixedEdge<1>& s) {
                           const int x1 = l.value[0] >> 8, x2 = s.value[0] >> 8;
                           if (x1 != x2 && std::min(x1, x2) < width && std::max(x1, x2) > 0)
                               draws = true;
                       });
    return draws;
}

} // namespace

// Faces of a pixel or two, as a fine mesh has them, many across the view's
// borders and the band's rows, and some long ones: both tests before the
// set-up say a face draws exactly when the walk has a row that draws.
TEST(TriangleWalk, PixelTestAgreesWithTheWalk) {
    std::mt19937 random(11);
    std::uniform_int_distribution<int> corner(-6, 30), offset(-3, 3), far(-30000, 30000),
        band_row(-2, 20);
    int drawn = 0, skipped = 0;
    for (int face = 0; face < 50000; ++face) {
        const bool small = face % 8 != 0;
        const int x = corner(random), y = corner(random) * 2 / 3;
        Corner v[3];
        for (int i = 0; i < 3; ++i) {
            v[i] = small ? Corner{x + offset(random), y + offset(random), i}
                         : Corner{far(random) / (1 + face % 5 * 100), corner(random), i};
        }
        sort_by_row(v[0], v[1], v[2]);
        ASSERT_TRUE(v[0].y <= v[1].y && v[1].y <= v[2].y) << face;
        for (int i = 0; i < 2; ++i) {
            if (v[i].y == v[i + 1].y) {
                ASSERT_LT(v[i].order, v[i + 1].order) << face;
            }
        }
        const int top = band_row(random), bottom = top + 1 + face % 12;
        const int width = 24;
        const bool walk = walk_draws(v[0], v[1], v[2], top, bottom, width);
        ASSERT_EQ(
            has_pixels_24_8(v[0].y, v[1].y, v[2].y, v[0].x, v[1].x, v[2].x, top, bottom, width),
            walk)
            << face;
        ASSERT_EQ(has_pixels_24_8_at_once(v[0].y, v[1].y, v[2].y, v[0].x, v[1].x, v[2].x, top,
                                          bottom, width),
                  walk)
            << face;
        (walk ? drawn : skipped) += 1;
    }
    // both answers are common
    EXPECT_GT(drawn, 5000);
    EXPECT_GT(skipped, 5000);
}

// The vector edge steps truncate as the integer division does: every
// difference for a few row counts, the quotients just beside a whole number
// for many, and random pairs.
TEST(TriangleWalk, VectorStepsAgreeWithTheIntegerDivision) {
    const auto check = [](int32_t d, int32_t dy) {
        const I32x4 steps = steps_24_8(set4(d, -d, d / 2, 0), dy);
        const int32_t want[4] = {step_24_8(d, dy), step_24_8(-d, dy), step_24_8(d / 2, dy), 0};
        for (int i = 0; i < 4; ++i) ASSERT_EQ(lane(steps, i), want[i]) << d << " / " << dy;
    };
    for (int32_t dy : {0, 1, 2, 3, 7, 255, 256, 257, 1000, 65535})
        for (int32_t d = -65535; d <= 65535; ++d) check(d, dy);
    for (int32_t dy = 1; dy <= 4096; ++dy)
        for (int32_t k = 65535 * 256 / dy - 2; k >= 0; k -= 1 + k / 64)
            for (int32_t near : {-1, 0, 1}) {
                const int32_t d = (k * dy + near) / 256;
                if (d <= 65535) check(d, dy);
            }
    std::mt19937 random(5);
    std::uniform_int_distribution<int32_t> difference(-65535, 65535), rows(1, 65535);
    for (int i = 0; i < 200000; ++i) check(difference(random), rows(random));
}
