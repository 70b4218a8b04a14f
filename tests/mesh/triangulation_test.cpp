#include <gtest/gtest.h>

#include "mesh/edge_list.h"
#include "mesh/remove_unused_vertices.h"
#include "mesh/triangulation.h"
#include "mesh_fixtures.h"

namespace {

// A scene holding the mesh with its edge list, seen unrotated at scale 100
// around the view centre (200, 150).
void load_seen_mesh(Scene& s, const std::vector<Vec3>& v, const std::vector<Face>& f) {
    load_mesh(s, v, f);
    build_edge_list(s);
    s.view_center[0] = 200;
    s.view_center[1] = 150;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) s.view_matrix[r][c] = r == c ? 100.0f : 0.0f;
}

const std::vector<Vec3> kTetrahedron = {{-1, -1, 1}, {1, -1, 1}, {0, 1, 0}, {0, -1, -1}};
const std::vector<Face> kTetrahedronFaces = {{0, 1, 2}, {2, 3, 0}, {2, 1, 3}, {1, 0, 3}};
constexpr SplitArea kWholeView = {{7, 7}, {393, 293}, false};

// Two triangles side by side in the plane z = 0: (0, 1, 2) left of x = 0.1,
// (1, 3, 2) across it.
const std::vector<Vec3> kPair = {{-1, -1, 0}, {0, -1, 0}, {0, 1, 0}, {1, 1, 0}};
const std::vector<Face> kPairFaces = {{0, 1, 2}, {1, 3, 2}};

} // namespace

TEST(Triangulation, DefaultAreaSplitsATetrahedronInto16FacesOn10Vertices) {
    Scene s;
    load_seen_mesh(s, kTetrahedron, kTetrahedronFaces);
    ASSERT_TRUE(triangulate_object(s, kWholeView));
    EXPECT_EQ(s.vertex_count, 10);
    EXPECT_EQ(s.face_count, 16);
    s.vertex_count = remove_unused_vertices(s);
    EXPECT_EQ(s.vertex_count, 10);
    // face 0 (0, 1, 2): edges (0, 1), (1, 2), (0, 2) are list entries 0, 3, 1
    const Face first[4] = {{0, 4, 5}, {4, 7, 5}, {4, 1, 7}, {5, 7, 2}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(s.faces[i].a, first[i].a);
        EXPECT_EQ(s.faces[i].b, first[i].b);
        EXPECT_EQ(s.faces[i].c, first[i].c);
    }
    // the midpoint of edge (0, 1) at index 4 + 0
    EXPECT_FLOAT_EQ(s.vertices[4].x, 0.0f);
    EXPECT_FLOAT_EQ(s.vertices[4].y, -1.0f);
    EXPECT_FLOAT_EQ(s.vertices[4].z, 1.0f);
}

TEST(Triangulation, PartialAreaSplitsOnlyFacesWithAllMidpointsInsideLeavingTJunctions) {
    Scene s;
    load_seen_mesh(s, kPair, kPairFaces);
    // x up to 210 in view pixels: the left face's midpoints reach x = 200 at most
    const SplitArea left = {{7, 7}, {210, 293}, false};
    ASSERT_TRUE(triangulate_object(s, left));
    EXPECT_EQ(s.face_count, 5);
    EXPECT_EQ(s.vertex_count, 4 + 5);
    // the right face keeps its whole edge (1, 2), whose midpoint the left face uses
    EXPECT_EQ(s.faces[4].a, 1u);
    EXPECT_EQ(s.faces[4].b, 3u);
    EXPECT_EQ(s.faces[4].c, 2u);
    s.vertex_count = remove_unused_vertices(s);
    EXPECT_EQ(s.vertex_count, 7);
}

TEST(Triangulation, CornersInEitherOrderSelectTheSameArea) {
    for (const SplitArea& area :
         {SplitArea{{7, 7}, {210, 293}, false}, SplitArea{{210, 293}, {7, 7}, false},
          SplitArea{{7, 293}, {210, 7}, false}}) {
        Scene s;
        load_seen_mesh(s, kPair, kPairFaces);
        ASSERT_TRUE(triangulate_object(s, area));
        EXPECT_EQ(s.face_count, 5);
    }
}

TEST(Triangulation, EqualCornerXSelectsNothing) {
    Scene s;
    load_seen_mesh(s, kPair, kPairFaces);
    ASSERT_TRUE(triangulate_object(s, {{100, 7}, {100, 293}, false}));
    EXPECT_EQ(s.face_count, 2);
}

TEST(Triangulation, NearOnlySplitsOnlyFacesWhoseMidpointsHaveNegativeDepth) {
    // the pair in front of the view (depth -0.5) and behind it (+0.5)
    for (const float z : {-0.5f, 0.5f}) {
        std::vector<Vec3> v = kPair;
        for (Vec3& p : v) p.z = z;
        Scene whole, near;
        load_seen_mesh(whole, v, kPairFaces);
        load_seen_mesh(near, v, kPairFaces);
        ASSERT_TRUE(triangulate_object(whole, kWholeView));
        ASSERT_TRUE(triangulate_object(near, {{7, 7}, {393, 293}, true}));
        EXPECT_EQ(whole.face_count, 8);
        EXPECT_EQ(near.face_count, z < 0 ? 8 : 2);
    }
}

TEST(Triangulation, FaceEdgeMissingFromTheListKeepsItsFace) {
    Scene s;
    load_seen_mesh(s, kPair, kPairFaces);
    s.edge_count = 3; // (0, 1), (0, 2), (1, 2): the right face's edges are gone
    ASSERT_TRUE(triangulate_object(s, kWholeView));
    EXPECT_EQ(s.face_count, 4 + 1);
    EXPECT_EQ(s.vertex_count, 4 + 3);
}
