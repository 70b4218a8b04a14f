/*
 * Holds the single and four-lane vertex conversions to the results of pack_view_point, and depths
 * and map positions to fixed tables. Ties, overflow, infinities and NaN supply the cases where two
 * conversions would most easily differ.
 */
#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "pipeline/screen_vertex.h"
#include "shading/shade_lookup.h"

// Both forms, the four-lane one with each position in every lane.
TEST(ScreenVertex, RoundsAndSaturatesLikePackViewPoint) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const float values[] = {0.5f,     1.5f,      -0.5f, -1.5f, 2.4999f, 32766.5f, 32767.5f,
                            40000.0f, -32768.5f, -1e9f, 3e9f,  inf,     -inf,     nan};
    std::vector<Vec3> positions;
    for (float x : values)
        for (float y : values) positions.push_back({x, y, 0.0f});
    for (const Vec3& p : positions)
        EXPECT_EQ(screen_vertex(p).point, pack_view_point(p.x, p.y)) << p.x << " " << p.y;
    // Windows overlap by three: position 5 is lane 3 of the window at 2 and lane 0 of the window
    // at 5.
    for (size_t i = 0; i + 4 <= positions.size(); ++i) {
        PackedPoint points[4];
        screen_points4(&positions[i], points);
        for (size_t k = 0; k < 4; ++k)
            EXPECT_EQ(points[k], pack_view_point(positions[i + k].x, positions[i + k].y)) << i + k;
    }
}

TEST(ScreenVertex, DepthIsTheLowHalfOfTheRoundedDepth) {
    struct Case {
        float z;
        int16_t depth;
    };
    // 70000 - 65536 = 4464 and -40000 + 65536 = 25536. Wrapping 5e9 in the same way would give
    // -3584, so its 0 pins a separate result for depths beyond 32 bits.
    const Case cases[] = {{2.5f, 2},          {-3.5f, -4}, {70000.0f, 4464},
                          {-40000.0f, 25536}, {5e9f, 0},   {std::nanf(""), 0}};
    for (const Case& c : cases) EXPECT_EQ(screen_vertex({0, 0, c.z}).depth, c.depth) << c.z;
}

TEST(ShadeLookup, EveryNormalReadsInsideTheMap) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        Vec3 n;
        int column, row;
    };
    // Each axis maps as 255 + 255 * n: 1 gives 510, 3 would give 1020 but is held to 511, and -3
    // is held to 0.
    const Case cases[] = {
        {{0, 0, -1}, 255, 255},       {{1, -1, 0}, 510, 0},  {{-1, 1, 0}, 0, 510},
        {{0.5f, 0.25f, 0}, 382, 319}, // 382.5 and 318.75 round to nearest, ties to even
        {{3, -3, 0}, 511, 0},         {{nan, nan, 0}, 0, 0},
    };
    for (const Case& c : cases) {
        const MapPosition p = map_position(c.n);
        EXPECT_EQ(p.column, c.column) << c.n.x;
        EXPECT_EQ(p.row, c.row) << c.n.y;
        EXPECT_EQ(sphere_coords(c.n), pack_tex_coord(int16_t(c.column), int16_t(c.row)));
    }
}
