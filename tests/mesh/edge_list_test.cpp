/*
 * Loads small meshes into a Scene, runs build_edge_list on them and compares the pairs it leaves
 * in scene.edges with lists written out by hand. The helper edge_list_of does this for the tests
 * that need only the pairs. The last two tests set up the Scene themselves, because they disturb
 * its edge array or its allocations between loading and building.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/failure_gate.h"
#include "mesh/edge_list.h"
#include "mesh_fixtures.h"

namespace {

std::vector<std::pair<uint32_t, uint32_t>> edge_list_of(const std::vector<Face>& faces,
                                                        int vertices) {
    Scene scene;
    load_mesh(scene, std::vector<Vec3>(size_t(vertices)), faces);
    build_edge_list(scene);
    std::vector<std::pair<uint32_t, uint32_t>> edges;
    for (int32_t i = 0; i < scene.edge_count; ++i) {
        edges.emplace_back(scene.edges[size_t(i)].a, scene.edges[size_t(i)].b);
    }
    return edges;
}

using Edges = std::vector<std::pair<uint32_t, uint32_t>>;

} // namespace

TEST(EdgeList, ListsEachEdgeOnceInLexicographicOrder) {
    struct Case {
        const char* name;
        std::vector<Face> faces;
        int vertices;
        Edges expected;
    };
    // A pair has its smaller index first: face (2, 1, 3) gives (1, 2), (1, 3) and (2, 3), and (1,
    // 2) merges with the one from face (0, 1, 2). Face (4, 4, 7) yields (4, 4) once and (4, 7)
    // from two of its sides.
    const Case cases[] = {
        {"single triangle", {{0, 1, 2}}, 3, {{0, 1}, {0, 2}, {1, 2}}},
        {"shared edge", {{0, 1, 2}, {2, 1, 3}}, 4, {{0, 1}, {0, 2}, {1, 2}, {1, 3}, {2, 3}}},
        {"repeated index", {{4, 4, 7}}, 8, {{4, 4}, {4, 7}}},
        {"no faces", {}, 0, {}},
        // the highest vertex is never a first index; large indices sort by value
        {"wide indices",
         {{70000, 3, 65536}, {3, 70001, 70000}},
         70002,
         {{3, 65536}, {3, 70000}, {3, 70001}, {65536, 70000}, {70000, 70001}}},
    };
    for (const Case& c : cases) EXPECT_EQ(edge_list_of(c.faces, c.vertices), c.expected) << c.name;
}

// In a closed mesh two triangles share each edge, so the tetrahedron has 4 * 3 / 2 = 6 and the
// cube 12 * 3 / 2 = 18: 12 sides and 6 diagonals.
TEST(EdgeList, ClosedSolidsHaveTheirEdgeCounts) {
    const std::vector<Face> tetrahedron = {{0, 1, 2}, {0, 3, 1}, {1, 3, 2}, {2, 3, 0}};
    EXPECT_EQ(edge_list_of(tetrahedron, 4).size(), 6u);
    const Edges cube = edge_list_of(cube_faces(), 8);
    EXPECT_EQ(cube.size(), 18u);
    // Strictly increasing neighbours rule out duplicates as well as disorder.
    for (size_t i = 1; i < cube.size(); ++i) EXPECT_LT(cube[i - 1], cube[i]);
}

TEST(EdgeList, GrowsAnEdgeArrayThatIsTooSmall) {
    Scene scene;
    load_mesh(scene, std::vector<Vec3>(3), {{0, 1, 2}});
    // Drops the array that load_mesh allocated, so the build has to get its own room.
    scene.edges.release();
    build_edge_list(scene);
    EXPECT_EQ(scene.edge_count, 3);
}

TEST(EdgeList, WorkArraysThatCannotBeHadShowMemoryFailAndLeaveNoEdges) {
    MemoryFailCounter host;
    Scene scene;
    scene.host = &host;
    load_mesh(scene, std::vector<Vec3>(4), {{0, 1, 2}, {2, 1, 3}});
    // A stale count, so the 0 below can only come from the failed build.
    scene.edge_count = 5;
    // Set after load_mesh, whose arrays must already be in place.
    const ScopedAllocationGate gate(refuse_from(0));
    build_edge_list(scene);
    EXPECT_EQ(scene.edge_count, 0);
    EXPECT_EQ(host.memory_fails, 1);
}
