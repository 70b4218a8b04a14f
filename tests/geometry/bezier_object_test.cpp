/*
 * Follows the Bezier tables on their way to a triangle mesh: loading the patch sets, splitting one
 * patch into a grid, and building whole objects with and without merging close vertices. A patch
 * of 8 by 8 cells has 9 * 9 = 81 vertices and 2 * 64 = 128 faces, and the expected sizes of
 * unmerged objects are multiples of these. The sets must be loaded before a build, which
 * BezierScene does on construction.
 */
#include <gtest/gtest.h>

#include "geometry/bezier_object.h"
#include "geometry/bezier_tables.h"

namespace {

struct BezierScene {
    Scene s;
    BezierScene() { load_bezier_sets(s.bezier); }
};

// Compares exactly, without a tolerance, so the expected values must be free of rounding
// differences.
void expect_point(const Vec3& p, float x, float y, float z) {
    EXPECT_EQ(p.x, x);
    EXPECT_EQ(p.y, y);
    EXPECT_EQ(p.z, z);
}

} // namespace

TEST(BezierSets, StartUpCopiesTheTablesWithIndicesCountingFromZero) {
    BezierScene b;
    const int patches[3] = {32, 26, 16}, points[3] = {306, 251, 256};
    size_t indices = 0;
    for (int set = 0; set < kBezierSetCount; ++set) {
        const BezierPatchSet& s = b.s.bezier.sets[set];
        ASSERT_EQ(s.patches.size(), size_t(patches[set]));
        ASSERT_EQ(s.points.size(), size_t(points[set]));
        uint16_t largest = 0;
        for (const auto& patch : s.patches)
            for (uint16_t i : patch) largest = std::max(largest, i);
        // The largest index is the last point, which shows both that the shift from one to zero
        // was made and that no patch reads past the points.
        EXPECT_EQ(largest, points[set] - 1);
        for (int k = 0; k < 16; ++k) EXPECT_EQ(s.patches[0][size_t(k)], k);
        indices += kBezierTables[set].indices_from_one.size();
    }
    // 16 indices for each of 32 + 26 + 16 = 74 patches.
    EXPECT_EQ(indices, 1184u);
    const BezierState& state = b.s.bezier;
    expect_point(state.sets[kBezierPot].points[0], 1.4f, 0.0f, 2.4f);
    expect_point(state.sets[kBezierPot].points[3], 0.0f, -1.4f, 2.4f);
    expect_point(state.sets[kBezierCup].points[0], 0.409091f, 0.772727f, 0.0f);
    expect_point(state.sets[kBezierSpoon].points[0], -0.000107143f, 0.205357f, 0.0f);
    EXPECT_EQ(state.sets[kBezierSpoon].patches[15][15], 255);
}

TEST(TessellatePatch, FlatNetGivesTheGridAndItsFaces) {
    Vec3 net[16];
    // Evenly spaced control points make the surface linear, x = 3u and y = 3v, so the grid can be
    // checked by hand: vertex 23 lies at (1.875, 0.75).
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) net[4 * r + c] = {float(r), float(c), 0.0f};
    Vec3 vertices[81];
    Face faces[128];
    Vec3* v = vertices;
    Face* f = faces;
    const PatchCounts counts = tessellate_patch(net, 8, 8, v, f);
    EXPECT_EQ(counts.vertices, 81);
    EXPECT_EQ(counts.faces, 128);
    // Both pointers are advanced past what was written, so a next patch can be appended there.
    EXPECT_EQ(v, vertices + 81);
    EXPECT_EQ(f, faces + 128);
    // vertex j 9 + i at u = i / 8 (across rows: x), v = j / 8 (across columns: y)
    expect_point(vertices[9 * 2 + 5], 3.0f * 5 / 8, 3.0f * 2 / 8, 0.0f);
    expect_point(vertices[80], 3.0f, 3.0f, 0.0f);
    // Faces 2 and 3 are the second cell, with corners 1, 2, 10 and 11. The diagonal from 10 to 2
    // splits it.
    EXPECT_EQ(faces[2].a, 1u);
    EXPECT_EQ(faces[2].b, 10u);
    EXPECT_EQ(faces[2].c, 2u);
    EXPECT_EQ(faces[3].a, 10u);
    EXPECT_EQ(faces[3].b, 11u);
    EXPECT_EQ(faces[3].c, 2u);
}

TEST(BezierObject, WithoutMergingEachPatchGives81VerticesAnd128Faces) {
    struct Case {
        BezierSetId set;
        int vertices, faces;
    };
    for (const Case& c : {Case{kBezierPot, 2592, 4096}, Case{kBezierCup, 2106, 3328},
                          Case{kBezierSpoon, 1296, 2048}}) {
        BezierScene b;
        // State 3 yields no tolerance, so nothing is merged and the pot keeps 32 * 81 = 2592
        // vertices.
        ASSERT_TRUE(build_bezier_object(b.s, c.set, bezier_merge_tolerance(3), 0));
        EXPECT_EQ(b.s.vertex_count, c.vertices);
        EXPECT_EQ(b.s.face_count, c.faces);
        EXPECT_EQ(b.s.bezier.current, c.set);
        EXPECT_GT(b.s.edge_count, 0);
        EXPECT_EQ(b.s.faces[128].a, 81u); // the second patch's indices follow the first's
    }
}

TEST(BezierObject, MergingClosesSeamsAndDropsCollapsedFaces) {
    BezierScene b;
    ASSERT_TRUE(build_bezier_object(b.s, kBezierPot, bezier_merge_tolerance(1), 0));
    EXPECT_LT(b.s.vertex_count, 2592);
    EXPECT_LT(b.s.face_count, 4096); // the lid's top and the bottom's centre meet in points
    for (int32_t f = 0; f < b.s.face_count; ++f) {
        const Face& face = b.s.faces[size_t(f)];
        // A face whose corners were merged into one another has no area and must be gone.
        EXPECT_TRUE(face.a != face.b && face.b != face.c && face.a != face.c);
    }
}

TEST(BezierObject, BuildingTwiceGivesTheSameMesh) {
    BezierScene b;
    ASSERT_TRUE(build_bezier_object(b.s, kBezierPot, bezier_merge_tolerance(1), 0));
    // Copied out, because the second build writes into the scene's arrays again.
    const std::vector<Vec3> first(b.s.vertices.data(), b.s.vertices.data() + b.s.vertex_count);
    const int32_t faces = b.s.face_count;
    ASSERT_TRUE(build_bezier_object(b.s, kBezierPot, bezier_merge_tolerance(1), 0));
    ASSERT_EQ(size_t(b.s.vertex_count), first.size());
    EXPECT_EQ(b.s.face_count, faces);
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(b.s.vertices[i].x, first[i].x) << i;
        EXPECT_EQ(b.s.vertices[i].y, first[i].y) << i;
        EXPECT_EQ(b.s.vertices[i].z, first[i].z) << i;
    }
}

TEST(BezierObject, ToleranceFollowsSetApTolInReverse) {
    EXPECT_EQ(bezier_merge_tolerance(0), 0.009f);
    EXPECT_EQ(bezier_merge_tolerance(1), 0.0009f);
    EXPECT_EQ(bezier_merge_tolerance(2), 0.00009f);
    // From state 3 on there is no tolerance at all, rather than a still smaller one.
    for (int state = 3; state < 7; ++state) EXPECT_FALSE(bezier_merge_tolerance(state));
}
