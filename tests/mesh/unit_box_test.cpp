/*
 * Checks that normalize_to_unit_box centres points in place and divides all three axes by one
 * half-extent, the longest, so that the shape keeps its proportions. The degenerate box is
 * compared exactly; the other results allow for rounding.
 */
#include <gtest/gtest.h>

#include "mesh/unit_box.h"

TEST(UnitBox, ScalesBoxByLongestHalfExtentAroundItsCentre) {
    // x spans 10..30, y 0..5, z -2..2: the x half-extent 10 sets the scale
    Vec3 points[] = {{10, 0, -2}, {30, 5, 2}, {20, 2.5f, 0}, {15, 1, 1}};
    // The centre is (20, 2.5, 0), so the last point's x becomes (15 - 20) / 10 = -0.5 and its z 1
    // / 10 = 0.1.
    normalize_to_unit_box(points, 4);
    constexpr float kTol = 1.0f / 4096; // 12-bit reciprocal
    EXPECT_NEAR(points[0].x, -1.0f, kTol);
    EXPECT_NEAR(points[0].y, -0.25f, kTol);
    EXPECT_NEAR(points[0].z, -0.2f, kTol);
    EXPECT_NEAR(points[1].x, 1.0f, kTol);
    EXPECT_NEAR(points[1].y, 0.25f, kTol);
    EXPECT_NEAR(points[1].z, 0.2f, kTol);
    EXPECT_NEAR(points[2].x, 0.0f, kTol);
    EXPECT_NEAR(points[3].x, -0.5f, kTol);
    EXPECT_NEAR(points[3].z, 0.1f, kTol);
}

TEST(UnitBox, SecondRunChangesOnlyByRounding) {
    Vec3 points[] = {{-3, 7, 1}, {4, 2, 9}, {0.5f, -1, 3}};
    normalize_to_unit_box(points, 3);
    Vec3 again[3] = {points[0], points[1], points[2]};
    normalize_to_unit_box(again, 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(again[i].x, points[i].x, 1e-5f);
        EXPECT_NEAR(again[i].y, points[i].y, 1e-5f);
        EXPECT_NEAR(again[i].z, points[i].z, 1e-5f);
    }
}

// With every extent zero, scaling by a plain reciprocal would give 0 times infinity, a NaN.
TEST(UnitBox, CoincidentPointsMoveToOriginWithoutNaN) {
    Vec3 points[] = {{5, -2, 3}, {5, -2, 3}};
    normalize_to_unit_box(points, 2);
    for (const Vec3& p : points) {
        EXPECT_EQ(p.x, 0.0f);
        EXPECT_EQ(p.y, 0.0f);
        EXPECT_EQ(p.z, 0.0f);
    }
    normalize_to_unit_box(points, 0); // nothing to read
}
