#include <gtest/gtest.h>

#include "io/asc_reader.h"
#include "io/io_test_util.h"
#include "io/library_import.h"
#include "io/mesh_file_test_util.h"
#include "io/mesh_writers.h"
#include "io/obj_reader.h"
#include "io/tds_reader.h"

namespace {

// A cube of 8 vertices and 12 faces with coordinates that need all digits.
Mesh odd_cube() {
    Mesh mesh;
    for (const Vec3& v : fixture_cube_corners())
        mesh.vertices.push_back({v.x * 0.1f, v.y / 3, v.z + 1e-7f});
    mesh.faces = {{0, 3, 2}, {0, 2, 1}, {4, 5, 6}, {4, 6, 7}, {0, 1, 5}, {0, 5, 4},
                  {1, 2, 6}, {1, 6, 5}, {2, 3, 7}, {2, 7, 6}, {3, 0, 4}, {3, 4, 7}};
    return mesh;
}

bool read_back(const std::string& path, const std::vector<uint8_t>& bytes, Mesh& mesh) {
    if (path.ends_with(".3ds"))
        return read_mesh_with(bytes, mesh, count_3ds_object, read_3ds_object);
    if (path.ends_with(".asc"))
        return read_mesh_with(bytes, mesh, count_asc_object, read_asc_object);
    MeshData data;
    std::string reason;
    bool ok = path.ends_with(".obj") ? read_obj_mesh(bytes, data, reason)
                                     : import_with_library(path, data, reason);
    mesh.vertices = data.vertices;
    mesh.faces = data.faces;
    return ok;
}

} // namespace

// Written by every writer and read back: the same vertices in the same order
// and the same faces; STL, which stores corners only, gives the same 8
// vertices in the order the faces first use them, and the same triangles.
TEST(MeshWriters, EveryFormatReadsBackTheSameMesh) {
    TempDir dir;
    const Mesh mesh = odd_cube();
    for (const char* name : {"out.obj", "out.ply", "out.stl", "out.glb", "out.3ds", "out.asc"}) {
        SCOPED_TRACE(name);
        const std::string path = dir.path() + "/" + name;
        std::vector<uint8_t> bytes;
        std::string reason;
        ASSERT_TRUE(encode_mesh_file(path, mesh.vertices, mesh.faces, bytes, reason)) << reason;
        ASSERT_TRUE(write_whole_file(path, bytes.data(), bytes.size()));
        Mesh back;
        ASSERT_TRUE(read_back(path, bytes, back));
        ASSERT_EQ(back.vertices.size(), mesh.vertices.size());
        if (path.ends_with(".stl")) {
            EXPECT_EQ(face_corners(back), face_corners(mesh));
            continue;
        }
        EXPECT_EQ(back.faces, mesh.faces);
        const bool truncated = path.ends_with(".asc"); // six fraction digits
        for (size_t i = 0; i < mesh.vertices.size(); ++i) {
            if (truncated) {
                EXPECT_NEAR(back.vertices[i].x, mesh.vertices[i].x, 1e-6);
                EXPECT_NEAR(back.vertices[i].y, mesh.vertices[i].y, 1e-6);
            } else {
                EXPECT_TRUE(back.vertices[i] == mesh.vertices[i]) << i;
            }
        }
    }
}

TEST(MeshWriters, ChoosesByExtensionInEitherCaseAndRefusesOthers) {
    const Mesh mesh = tetrahedron();
    std::vector<uint8_t> bytes;
    std::string reason;
    ASSERT_TRUE(encode_mesh_file("a/B.PLY", mesh.vertices, mesh.faces, bytes, reason));
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "ply\n");
    ASSERT_TRUE(encode_mesh_file("b.Stl", mesh.vertices, mesh.faces, bytes, reason));
    EXPECT_EQ(bytes.size(), 84u + 50u * 4u);
    EXPECT_NE(std::string(bytes.begin(), bytes.begin() + 5), "solid");
    for (const char* name : {"out.png", "out", "out.gltf", ".obj.txt"}) {
        EXPECT_FALSE(encode_mesh_file(name, mesh.vertices, mesh.faces, bytes, reason)) << name;
        EXPECT_TRUE(bytes.empty());
        EXPECT_FALSE(reason.empty());
    }
}

TEST(MeshWriters, GlbWithoutFacesKeepsTheVerticesAsPoints) {
    TempDir dir;
    const std::string path = dir.path() + "/points.glb";
    const Mesh mesh = tetrahedron();
    std::vector<uint8_t> bytes;
    std::string reason;
    ASSERT_TRUE(encode_mesh_file(path, mesh.vertices, {}, bytes, reason));
    ASSERT_EQ(bytes.size() % 4, 0u);
    const std::string text(bytes.begin(), bytes.end());
    EXPECT_NE(text.find("\"mode\":0"), std::string::npos);
    EXPECT_EQ(text.find("\"indices\""), std::string::npos);
    EXPECT_FALSE(encode_mesh_file(path, {}, {}, bytes, reason));
}
