/*
 * Loads the heart and the tetrahedron into a Scene and checks their counts, shape and memory of
 * earlier objects. closed_by_position compares edges by coordinates and signed_volume gives the
 * winding direction, so together they show a surface without holes that faces outward. The later
 * tests read the vertex and face arrays directly to pin the heart's bounds, its unused tail and
 * the replacement of one shape by another.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <tuple>

#include "core/vector_ops.h"
#include "geometry/builtin_shapes.h"
#include "mesh/prepare_object.h"
#include "mesh/remove_unused_vertices.h"

namespace {

using Position = std::tuple<float, float, float>;

// The coordinates serve as a map key, so two vertices with different indices at the same place
// count as one point.
Position position(const Scene& s, uint32_t i) {
    const Vec3& v = s.vertices[i];
    return {v.x, v.y, v.z};
}

// True when every directed edge of a face, taken by its end positions, is met
// exactly once by the same edge the other way round: a closed surface whose
// faces all wind the same way.
bool closed_by_position(const Scene& s) {
    std::map<std::pair<Position, Position>, int> edges;
    for (int32_t f = 0; f < s.face_count; ++f) {
        const Face& face = s.faces[size_t(f)];
        const uint32_t c[3] = {face.a, face.b, face.c};
        for (int k = 0; k < 3; ++k) ++edges[{position(s, c[k]), position(s, c[(k + 1) % 3])}];
    }
    for (const auto& [edge, count] : edges) {
        const auto back = edges.find({edge.second, edge.first});
        // A count of 2 means two faces run along the edge in the same direction; a missing reverse
        // edge means a hole. A scene without faces passes, so its face count needs its own check.
        if (count != 1 || back == edges.end() || back->second != 1) return false;
    }
    return true;
}

// Six times the enclosed volume, positive when the faces wind outward.
float signed_volume(const Scene& s) {
    float volume = 0.0f;
    for (int32_t f = 0; f < s.face_count; ++f) {
        const Face& face = s.faces[size_t(f)];
        // Each term is six times the signed volume of the tetrahedron between the face and the
        // origin. The parts outside the body cancel only on a closed surface. For corners (1,0,0),
        // (0,1,0), (0,0,1) the term is 1, six times 1/6.
        volume += dot(s.vertices[face.a], cross(s.vertices[face.b], s.vertices[face.c]));
    }
    return volume;
}

} // namespace

TEST(BuiltinShapes, HeartAndTetrahedronAreClosedOutwardWithTheirCounts) {
    struct Case {
        bool (*load)(Scene&);
        int vertices, faces, edges;
    };
    // In a closed triangle mesh two faces share an edge, so the edges are 108 * 3 / 2 = 162 and 4
    // * 3 / 2 = 6.
    for (const Case& c :
         {Case{load_heart_shape, 76, 108, 162}, Case{load_tetrahedron_shape, 4, 4, 6}}) {
        Scene s;
        ASSERT_TRUE(c.load(s));
        EXPECT_EQ(s.vertex_count, c.vertices);
        EXPECT_EQ(s.face_count, c.faces);
        EXPECT_TRUE(closed_by_position(s));
        EXPECT_GT(signed_volume(s), 0.0f);
        prepare_object(s, 0, false);
        EXPECT_EQ(s.edge_count, c.edges);
    }
}

TEST(BuiltinShapes, HeartKeepsItsProportionsWithThePointAtTheLargestY) {
    Scene s;
    ASSERT_TRUE(load_heart_shape(s));
    // Starting from a real vertex matters: starting from zero would leave lo.x at 0 instead of 50.
    Vec3 lo = s.vertices[0], hi = s.vertices[0];
    uint32_t lowest = 0;
    for (uint32_t i = 0; i < 76; ++i) {
        const Vec3& v = s.vertices[i];
        lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
        hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
        if (v.y > s.vertices[lowest].y) lowest = i;
    }
    EXPECT_EQ(lo.x, 50.0f);
    EXPECT_EQ(hi.x, 380.0f);
    EXPECT_EQ(lo.y, 100.0f);
    EXPECT_EQ(hi.y, 350.0f);
    EXPECT_EQ(lo.z, -125.0f);
    EXPECT_EQ(hi.z, 150.0f);
    EXPECT_EQ(s.vertices[lowest].x, 215.0f); // the point lies on the middle line
}

TEST(BuiltinShapes, HeartsLastTwentyVerticesAreTheUnusedOnes) {
    Scene s;
    ASSERT_TRUE(load_heart_shape(s));
    for (int32_t f = 0; f < s.face_count; ++f) {
        const Face& face = s.faces[size_t(f)];
        EXPECT_LT(std::max({face.a, face.b, face.c}), 56u);
    }
    // The result is the number of vertices kept, 76 - 20 = 56, which also shows that no vertex
    // below 56 is unused.
    EXPECT_EQ(remove_unused_vertices(s), 56);
}

TEST(BuiltinShapes, ShapeReplacesALargerObjectWhole) {
    Scene s;
    ASSERT_TRUE(load_heart_shape(s));
    // 50 fits the heart's 76 vertices but not the tetrahedron's 4, so a value left over from the
    // heart would show.
    s.merged_vertex_count = 50;
    ASSERT_TRUE(load_tetrahedron_shape(s));
    EXPECT_EQ(s.vertex_count, 4);
    EXPECT_EQ(s.merged_vertex_count, 4); // never above the vertices
    EXPECT_EQ(s.faces[3].a, 1u);
    EXPECT_EQ(s.vertices[2].y, 1.0f);
}
