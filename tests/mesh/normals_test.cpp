/*
 * Checks how normals are computed and how prepare_object combines that step with scaling, texture
 * coordinates and the edge list. Expected normals come from geometry that can be worked out by
 * hand or, for a random mesh, from a slow scan that serves as the reference. The work split
 * between threads is tested apart from the normals, through split_range and normal_worker_count. A
 * logging host records the order of the progress messages.
 */
#include <cmath>
#include <cstring>
#include <random>

#include <gtest/gtest.h>

#include "core/vector_ops.h"
#include "mesh/normals.h"
#include "mesh/prepare_object.h"
#include "mesh_fixtures.h"

namespace {

// The vertex normal as first defined: scan the flat index list for v and add
// the face normal of every occurrence.
Vec3 scanned_vertex_normal(const Scene& scene, uint32_t v) {
    Vec3 sum = {0.0f, 0.0f, 0.0f};
    // Reads the faces as one flat run of indices, which relies on a Face being three adjacent
    // uint32_t. Index i belongs to face i / 3, so index 7 is in face 2, and a face that names v
    // twice adds its normal twice.
    const uint32_t* indices = &scene.faces[0].a;
    for (int32_t i = 0; i < 3 * scene.face_count; ++i) {
        if (indices[i] == v) sum = sum + scene.face_normals[size_t(i / 3)];
    }
    return unit_or_default(sum, kDefaultNormal);
}

// Stricter than ==, since 0.0f and -0.0f differ here.
bool same_bits(Vec3 a, Vec3 b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

} // namespace

TEST(NormalSplit, ThousandAndOneFacesGiveTheLastWorkerTheRemainder) {
    // 1001 / 4 is 250, so three ranges hold 250 items and the last holds 251.
    const IndexRange expected[] = {{0, 250}, {250, 500}, {500, 750}, {750, 1001}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(split_range(1001, 4, k).begin, expected[k].begin) << k;
        EXPECT_EQ(split_range(1001, 4, k).end, expected[k].end) << k;
    }
}

TEST(NormalSplit, FourWorkersFrom200Items) {
    EXPECT_EQ(normal_worker_count(199), 1);
    EXPECT_EQ(normal_worker_count(200), 4);
    EXPECT_EQ(normal_worker_count(300), 4);
}

TEST(Normals, CubeCornersPointOutAlongTheDiagonal) {
    Scene scene;
    load_mesh(scene, cube_corners(), cube_faces());
    compute_normals(scene);
    // Every corner gets equally many triangles from each of its three sides, so its normals add up
    // to equal amounts in x, y and z. Scaled to length 1, that is the corner's own signs times 1 /
    // sqrt(3).
    const float d = 1.0f / std::sqrt(3.0f);
    for (int i = 0; i < 8; ++i) {
        const Vec3 corner = scene.vertices[size_t(i)];
        const Vec3 n = scene.vertex_normals[size_t(i)];
        EXPECT_NEAR(n.x, corner.x * d, 1e-5f) << i;
        EXPECT_NEAR(n.y, corner.y * d, 1e-5f) << i;
        EXPECT_NEAR(n.z, corner.z * d, 1e-5f) << i;
    }
    // and each face normal is the unit normal of its side
    for (int f = 0; f < 12; ++f) {
        // The absolute components of a unit vector add up to 1 only when it lies along an axis.
        const Vec3 n = scene.face_normals[size_t(f)];
        EXPECT_NEAR(std::fabs(n.x) + std::fabs(n.y) + std::fabs(n.z), 1.0f, 1e-6f) << f;
    }
}

TEST(Normals, DegenerateFacesAndUnusedVerticesGetTheDefaultNormal) {
    Scene scene;
    // face 0 has zero area (a repeated corner), face 1 is a segment, face 2
    // points outside the vertices; vertex 4 is used by none
    load_mesh(scene, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 1, 0}, {5, 5, 5}},
              {{0, 0, 3}, {0, 1, 2}, {0, 1, 9}});
    compute_normals(scene);
    for (int f = 0; f < 3; ++f)
        EXPECT_TRUE(same_bits(scene.face_normals[size_t(f)], kDefaultNormal));
    // Used vertices add up the normals of their faces, so here they need only be finite; vertex 4
    // has nothing to add and must hold the exact default.
    for (int v = 0; v < 5; ++v) {
        const Vec3 n = scene.vertex_normals[size_t(v)];
        EXPECT_TRUE(std::isfinite(n.x) && std::isfinite(n.y) && std::isfinite(n.z)) << v;
    }
    EXPECT_TRUE(same_bits(scene.vertex_normals[4], kDefaultNormal));
}

TEST(Normals, OppositeFacesCancellingGiveTheDefaultNormal) {
    Scene scene;
    // The same triangle wound both ways has normals (0, 0, 1) and (0, 0, -1), whose sum has no
    // direction to normalise.
    load_mesh(scene, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}, {0, 2, 1}});
    compute_normals(scene);
    EXPECT_TRUE(same_bits(scene.vertex_normals[0], kDefaultNormal));
}

TEST(Normals, VertexNormalsMatchTheDirectScanBitForBit) {
    // 300 vertices and 500 faces: both steps run on four workers; repeated
    // indices and unused vertices included
    std::mt19937 random(7);
    std::uniform_real_distribution<float> coordinate(-3.0f, 3.0f);
    // Indices stop at 279, so vertices 280 to 299 are used by no face.
    std::uniform_int_distribution<uint32_t> index(0, 279);
    std::vector<Vec3> vertices(300);
    for (Vec3& p : vertices) p = {coordinate(random), coordinate(random), coordinate(random)};
    std::vector<Face> faces(500);
    for (Face& f : faces) f = {index(random), index(random), index(random)};
    faces[3] = {5, 5, 9};
    Scene scene;
    load_mesh(scene, vertices, faces);
    // Float sums depend on the order of their terms, so a match to the last bit shows that sharing
    // the work between threads leaves the result of the plain scan unchanged.
    compute_normals(scene);
    for (uint32_t v = 0; v < 300; ++v) {
        EXPECT_TRUE(same_bits(scene.vertex_normals[v], scanned_vertex_normal(scene, v))) << v;
    }
}

namespace {
struct ProgressLog : SceneHost {
    std::string log;
    void message_box(const char* text, bool) override { log += std::string("box:") + text + ";"; }
    void show_progress(const char* message) override { log += std::string(message) + ";"; }
    void blank_progress() override { log += "blank;"; }
};
} // namespace

TEST(PrepareObject, NormalisesComputesNormalsAndEdgesWithProgress) {
    Scene scene;
    ProgressLog host;
    scene.host = &host;
    std::vector<Vec3> corners = cube_corners();
    for (Vec3& p : corners) p = {p.x * 4 + 10, p.y * 2, p.z}; // x 6..14, y -2..2, z -1..1
    load_mesh(scene, corners, cube_faces());
    prepare_object(scene, kMapPlaneXY, false);
    // The largest half extent is 4, in x, so every axis is centred and divided by 4: x 14 gives
    // (14 - 10) / 4 = 1, y 2 gives 0.5 and z -1 gives -0.25.
    EXPECT_NEAR(scene.vertices[7].x, 1.0f, 1e-6f);
    EXPECT_NEAR(scene.vertices[7].y, 0.5f, 1e-6f);
    EXPECT_NEAR(scene.vertices[0].z, -0.25f, 1e-6f);
    EXPECT_EQ(scene.edge_count, 18);
    EXPECT_GT(scene.vertex_normals[7].x, 0.0f);
    EXPECT_EQ(scene.tex_coords[7], pack_tex_coord(512, 384)); // "p.xy" of (1, 0.5)
    EXPECT_EQ(host.log, "Calculating normals ..;blank;Calculating edges ..;blank;");

    // A marker value: with the last argument true the edge step is skipped, so the 5 survives and
    // its message is missing from the log.
    scene.edge_count = 5;
    host.log.clear();
    prepare_object(scene, kMapPlaneXY, true);
    EXPECT_EQ(scene.edge_count, 5);
    EXPECT_EQ(host.log, "Calculating normals ..;blank;");
}
