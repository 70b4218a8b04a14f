#include <gtest/gtest.h>

#include <random>

#include "mesh/edge_list.h"
#include "mesh/normals.h"
#include "mesh/remove_redundant_vertices.h"
#include "mesh/remove_unused_vertices.h"
#include "mesh_fixtures.h"

namespace {

struct Mesh {
    std::vector<Vec3> vertices;
    std::vector<Face> faces;
};

Mesh mesh_of(const Scene& s) {
    Mesh m;
    m.vertices.assign(s.vertices.data(), s.vertices.data() + s.vertex_count);
    m.faces.assign(s.faces.data(), s.faces.data() + s.face_count);
    return m;
}

// What normal care asks of two vertices besides their positions: the scene's
// vertex normals and edge list, as the scene had them before the merge.
struct NormalCare {
    std::vector<Vec3> normals;
    std::vector<Edge> edges;
    bool passes(size_t j, size_t i) const {
        const Vec3 n = normals[i], m = normals[j];
        const float e = 0.00001f;
        const bool close = n.x - e < m.x && m.x <= n.x + e && n.y - e < m.y && m.y <= n.y + e &&
                           n.z - e < m.z && m.z <= n.z + e;
        bool joined = false;
        for (const Edge& edge : edges) joined |= edge.a == j && edge.b == i;
        return close && joined;
    }
};

// The merge as a direct scan: every vertex against every earlier one still
// present, each merge rewriting the face indices at once.
Mesh merge_directly(const Mesh& in, float t, const NormalCare* care = nullptr) {
    Mesh m = in;
    std::vector<bool> removed(m.vertices.size(), false);
    for (size_t i = 0; i < m.vertices.size(); ++i) {
        const Vec3 p = m.vertices[i];
        for (size_t j = 0; j < i; ++j) {
            const Vec3 q = m.vertices[j];
            if (removed[j] || !(p.x - t < q.x && q.x <= p.x + t) ||
                !(p.y - t < q.y && q.y <= p.y + t) || !(p.z - t < q.z && q.z <= p.z + t) ||
                (care && !care->passes(j, i)))
                continue;
            removed[j] = true;
            for (Face& f : m.faces) {
                if (f.a == j) f.a = uint32_t(i);
                if (f.b == j) f.b = uint32_t(i);
                if (f.c == j) f.c = uint32_t(i);
            }
        }
    }
    std::vector<uint32_t> number(m.vertices.size());
    Mesh out;
    for (size_t v = 0; v < m.vertices.size(); ++v) {
        if (removed[v]) continue;
        number[v] = uint32_t(out.vertices.size());
        out.vertices.push_back(m.vertices[v]);
    }
    for (const Face& f : m.faces) {
        const Face g = {number[f.a], number[f.b], number[f.c]};
        if (g.a != g.b && g.b != g.c && g.a != g.c) out.faces.push_back(g);
    }
    return out;
}

void expect_same(const Mesh& a, const Mesh& b) {
    ASSERT_EQ(a.vertices.size(), b.vertices.size());
    ASSERT_EQ(a.faces.size(), b.faces.size());
    for (size_t i = 0; i < a.vertices.size(); ++i) {
        EXPECT_EQ(a.vertices[i].x, b.vertices[i].x) << i;
        EXPECT_EQ(a.vertices[i].y, b.vertices[i].y) << i;
        EXPECT_EQ(a.vertices[i].z, b.vertices[i].z) << i;
    }
    for (size_t i = 0; i < a.faces.size(); ++i) {
        EXPECT_EQ(a.faces[i].a, b.faces[i].a) << i;
        EXPECT_EQ(a.faces[i].b, b.faces[i].b) << i;
        EXPECT_EQ(a.faces[i].c, b.faces[i].c) << i;
    }
}

void expect_faces(const Scene& s, const std::vector<Face>& expected) {
    ASSERT_EQ(size_t(s.face_count), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(s.faces[i].a, expected[i].a) << i;
        EXPECT_EQ(s.faces[i].b, expected[i].b) << i;
        EXPECT_EQ(s.faces[i].c, expected[i].c) << i;
    }
}

// Two triangles sharing the edge from (1, 0, 0) to (0, 1, 0), each with its own
// copies of that edge's ends: vertices 1 and 3, 2 and 4 coincide.
const std::vector<Vec3> kSplitPair = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0},
                                      {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
const std::vector<Face> kSplitPairFaces = {{0, 1, 2}, {3, 5, 4}};

} // namespace

TEST(RemoveUnusedVertices, DropsTheVertexNoFaceNamesAndRenumbersTheRest) {
    Scene s;
    load_mesh(s, {{0, 0, 0}, {9, 9, 9}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}, {{0, 2, 3}, {2, 4, 3}});
    s.vertex_count = remove_unused_vertices(s);
    ASSERT_EQ(s.vertex_count, 4);
    EXPECT_EQ(s.face_count, 2);
    EXPECT_EQ(s.vertices[1].x, 1.0f); // the old vertex 2 moved down
    expect_faces(s, {{0, 1, 2}, {1, 3, 2}});
}

TEST(RemoveUnusedVertices, NoFacesLeavesNoVertices) {
    Scene s;
    load_mesh(s, {{0, 0, 0}, {1, 0, 0}}, {});
    EXPECT_EQ(remove_unused_vertices(s), 0);
}

TEST(RemoveRedundantVertices, SharedEdgeCopiesMergeIntoTheLaterOnes) {
    Scene s;
    load_mesh(s, kSplitPair, kSplitPairFaces);
    remove_redundant_vertices(s, 0.0009f, false);
    ASSERT_EQ(s.vertex_count, 4);
    ASSERT_EQ(s.face_count, 2);
    // survivors: 0, 3, 4, 5 renumbered 0..3; face 0 now names the later copies
    expect_faces(s, {{0, 1, 2}, {1, 3, 2}});
}

TEST(RemoveRedundantVertices, ThinTriangleWhoseCloseCornersMergeIsDropped) {
    Scene s;
    load_mesh(s, {{0, 0, 0}, {1, 0, 0}, {1, 0.0005f, 0}, {0, 1, 0}}, {{0, 1, 2}, {0, 2, 3}});
    remove_redundant_vertices(s, 0.0009f, false);
    EXPECT_EQ(s.vertex_count, 3);
    ASSERT_EQ(s.face_count, 1);
    EXPECT_EQ(s.faces[0].b, 1u); // the survivor of 1 and 2 is the later, vertex 2
    EXPECT_EQ(s.vertices[1].y, 0.0005f);
}

TEST(RemoveRedundantVertices, NormalCareKeepsSeamCopiesAndCollapsesAShortEdge) {
    Scene s;
    // the split pair, plus a short edge (6, 7) inside a flat fan around vertex 6
    std::vector<Vec3> v = kSplitPair;
    std::vector<Face> f = kSplitPairFaces;
    v.insert(v.end(), {{3, 3, 0}, {3.0004f, 3, 0}, {4, 3, 0}, {3, 4, 0}});
    f.insert(f.end(), {{6, 7, 8}, {6, 8, 9}, {7, 8, 9}});
    load_mesh(s, v, f);
    compute_normals(s);
    build_edge_list(s);
    remove_redundant_vertices(s, 0.0009f, true);
    EXPECT_EQ(s.vertex_count, 9); // 0..5 kept apart, 6 merged into 7
    EXPECT_EQ(s.face_count, 4);   // (6, 7, 8) collapsed
}

TEST(RemoveRedundantVertices, OnlyVerticesNearTheOriginMergeWithOneThere) {
    Scene s;
    load_mesh(s, {{0, 0, 0}, {0.0008f, 0, 0}, {0.001f, 0, 0}, {1, 0, 0}, {0, 1, 0}},
              {{0, 3, 4}, {2, 3, 4}});
    remove_redundant_vertices(s, 0.0009f, false);
    // 0 goes into 1 (within 0.0009), and 1 into 2 (0.0002 apart): a chain
    EXPECT_EQ(s.vertex_count, 3);
    ASSERT_EQ(s.face_count, 2); // equal faces are not duplicates to drop
    expect_faces(s, {{0, 1, 2}, {0, 1, 2}});
    EXPECT_EQ(s.vertices[0].x, 0.001f); // the chain's last vertex survives
    EXPECT_EQ(s.vertices[1].x, 1.0f);
}

TEST(RemoveRedundantVertices, GridGivesTheDirectScansResultOnRandomMeshes) {
    std::mt19937 random(11);
    for (const float t : {0.0009f, 0.02f, 0.1f}) {
        for (int round = 0; round < 4; ++round) {
            // clustered points, so that merges chain, on a coarse lattice, so
            // that many land exactly on the box's edges
            std::uniform_int_distribution<int> cell(-40, 40), index(0, 399);
            std::vector<Vec3> v;
            for (int i = 0; i < 400; ++i) {
                v.push_back({float(cell(random)) * t * 0.5f * 0.05f * float(round + 1),
                             float(cell(random)) * t * 0.25f, float(cell(random) % 3) * t});
            }
            std::vector<Face> f;
            for (int i = 0; i < 600; ++i)
                f.push_back(
                    {uint32_t(index(random)), uint32_t(index(random)), uint32_t(index(random))});
            Scene s;
            load_mesh(s, v, f);
            const Mesh expected = merge_directly(mesh_of(s), t);
            EXPECT_LT(expected.vertices.size(), 300u); // many merges, chains among them
            remove_redundant_vertices(s, t, false);
            expect_same(mesh_of(s), expected);
        }
    }
}

TEST(RemoveRedundantVertices, GridWithNormalCareGivesTheDirectScansResult) {
    // a flat mesh, so that vertex normals take few values and the edge test
    // decides most merges
    std::mt19937 random(5);
    std::uniform_int_distribution<int> cell(-30, 30), index(0, 299);
    const float t = 0.02f;
    std::vector<Vec3> v;
    for (int i = 0; i < 300; ++i)
        v.push_back({float(cell(random)) * t * 0.1f, float(cell(random)) * t * 0.2f, 0.0f});
    std::vector<Face> f;
    for (int i = 0; i < 500; ++i)
        f.push_back({uint32_t(index(random)), uint32_t(index(random)), uint32_t(index(random))});
    Scene s;
    load_mesh(s, v, f);
    compute_normals(s);
    build_edge_list(s);
    const NormalCare care = {{s.vertex_normals.data(), s.vertex_normals.data() + 300},
                             {s.edges.data(), s.edges.data() + s.edge_count}};
    const Mesh expected = merge_directly(mesh_of(s), t, &care);
    EXPECT_LT(expected.vertices.size(), 290u);
    EXPECT_GT(expected.vertices.size(), merge_directly(mesh_of(s), t).vertices.size());
    remove_redundant_vertices(s, t, true);
    expect_same(mesh_of(s), expected);
}
