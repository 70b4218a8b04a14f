#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

#include "io/io_test_util.h"
#include "io/library_import.h"
#include "io/mesh_file_test_util.h"
#include "io/obj_reader.h"
#include "io/off_reader.h"
#include "io/ply_reader.h"

namespace {

// Reads a fixture with the reader the program uses for its format (the
// library in-process here; the program runs it in a child).
bool read_fixture(const std::string& name, MeshData& mesh, std::string& reason) {
    const std::vector<uint8_t> bytes = fixture_bytes(name);
    if (name.ends_with(".obj")) return read_obj_mesh(bytes, mesh, reason);
    if (name.ends_with(".off")) return read_off_mesh(bytes, mesh, reason);
    if (name.ends_with(".ply")) return read_ply_mesh(bytes, mesh, reason);
    return import_with_library(mesh_fixture(name), mesh, reason);
}

bool has_vertex(const MeshData& mesh, Vec3 v) {
    for (const Vec3& w : mesh.vertices)
        if (std::fabs(w.x - v.x) < 1e-5f && std::fabs(w.y - v.y) < 1e-5f &&
            std::fabs(w.z - v.z) < 1e-5f)
            return true;
    return false;
}

} // namespace

// Every format's cube: 8 shared vertices and 12 triangles, the quads split in
// two; STL's 36 corners join to 8 vertices.
TEST(MeshReaders, EveryFormatReadsTheCubeWithSharedVertices) {
    for (const char* name :
         {"cube.obj", "cube_ascii.ply", "cube_binary.ply", "cube_ascii.stl", "cube_binary.stl"}) {
        SCOPED_TRACE(name);
        MeshData mesh;
        std::string reason;
        ASSERT_TRUE(read_fixture(name, mesh, reason)) << reason;
        ASSERT_EQ(mesh.vertices.size(), 8u);
        ASSERT_EQ(mesh.faces.size(), 12u);
        for (const Vec3& corner : fixture_cube_corners()) EXPECT_TRUE(has_vertex(mesh, corner));
        for (const Face& f : mesh.faces) EXPECT_TRUE(f.a != f.b && f.b != f.c && f.a != f.c);
    }
}

TEST(MeshReaders, FormatsWithAVertexListKeepTheFileOrder) {
    for (const char* name : {"cube.obj", "cube_ascii.ply", "cube_binary.ply"}) {
        SCOPED_TRACE(name);
        MeshData mesh;
        std::string reason;
        ASSERT_TRUE(read_fixture(name, mesh, reason)) << reason;
        ASSERT_EQ(mesh.vertices.size(), 8u);
        for (size_t i = 0; i < 8; ++i)
            EXPECT_TRUE(mesh.vertices[i] == fixture_cube_corners()[i]) << i;
        // the first quad (0, 3, 2, 1) as the fan (0, 3, 2), (0, 2, 1)
        EXPECT_TRUE((mesh.faces[0] == Face{0, 3, 2}));
        EXPECT_TRUE((mesh.faces[1] == Face{0, 2, 1}));
    }
}

TEST(MeshReaders, TextAndBinaryStlGiveTheSameTriangles) {
    MeshData text, binary;
    std::string reason;
    ASSERT_TRUE(read_fixture("cube_ascii.stl", text, reason)) << reason;
    ASSERT_TRUE(read_fixture("cube_binary.stl", binary, reason)) << reason;
    EXPECT_EQ(face_corners(text), face_corners(binary));
}

// A triangle at a root node scaled by 2, a quad in its child moved by
// (10, 0, 0): both meshes in node order with their transforms, 7 vertices.
TEST(MeshReaders, NodeTransformsApplyToEveryMeshInNodeOrder) {
    for (const char* name : {"two_meshes.gltf", "two_meshes.glb", "two_meshes.dae"}) {
        SCOPED_TRACE(name);
        MeshData mesh;
        std::string reason;
        ASSERT_TRUE(read_fixture(name, mesh, reason)) << reason;
        ASSERT_EQ(mesh.vertices.size(), 7u);
        ASSERT_EQ(mesh.faces.size(), 3u);
        const std::vector<Vec3> corners = face_corners(mesh);
        const std::vector<Vec3> expected = {{0, 0, 0},  {2, 0, 0},  {0, 2, 0},
                                            {20, 0, 0}, {22, 0, 0}, {22, 2, 0},
                                            {20, 0, 0}, {22, 2, 0}, {20, 2, 0}};
        EXPECT_EQ(corners, expected);
    }
}

// The faults of the library's OFF reader: faces after a comment line in the
// face list lost, faces of more than nine corners dropped.
TEST(OffReader, ReadsFacesAfterACommentAndADecagon) {
    MeshData mesh;
    std::string reason;
    ASSERT_TRUE(read_fixture("cube_decagon.off", mesh, reason)) << reason;
    ASSERT_EQ(mesh.vertices.size(), 18u);
    ASSERT_EQ(mesh.faces.size(), 12u + 8u);
    EXPECT_TRUE((mesh.faces[6] == Face{1, 2, 6})); // the quad after the comment
    EXPECT_TRUE((mesh.faces[19] == Face{8, 16, 17}));
}

TEST(OffReader, TakesHeaderVariantsAndRefusesBrokenFiles) {
    struct Case {
        const char* text;
        bool ok;
        size_t faces;
    } cases[] = {
        {"OFF 3 1 0\n0 0 0\n1 0 0\n0 1 0\n3 0 1 2\n", true, 1},
        {"3 1\n0 0 0\n1 0 0\n0 1 0\n3 0 1 2\n", true, 1}, // no keyword, no edges
        {"COFF\n3 1 0\n0 0 0 1 1 1\n1 0 0 1 1 1\n0 1 0 1 1 1\n3 0 1 2 255 0 0\n", true, 1},
        {"OFF\n3 2 0\n0 0 0\n1 0 0\n0 1 0\n2 0 1\n3 0 1 2\n", true, 1}, // a line left out
        {"OFF\n3 1 0\n0 0 0\n1 0 0\n0 1 0\n3 0 1 3\n", false, 0},       // index past V
        {"OFF\n3 1 0\n0 0 0\n1 0 0\n0 1 0\n", false, 0},                // face missing
        {"OFF\n3 1 0\n0 0 0\n1 nan 0\n0 1 0\n3 0 1 2\n", false, 0},
        {"OFF\n99999999 1 0\n0 0 0\n", false, 0}, // counts past the file
        {"OFF BINARY\n3 1 0\n", false, 0},
        {"", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        MeshData mesh;
        std::string reason;
        EXPECT_EQ(read_off_mesh(bytes_of(c.text), mesh, reason), c.ok);
        EXPECT_EQ(mesh.faces.size(), c.faces);
        EXPECT_TRUE(c.ok || !reason.empty());
    }
}

TEST(ObjReader, ResolvesNegativeAndSlashedIndicesAndRefusesBadOnes) {
    struct Case {
        const char* text;
        bool ok;
        std::vector<Face> faces;
    } cases[] = {
        {"v 0 0 0\nv 1 0 0\nv 0 1 0\nf -3 -2 -1\n", true, {{0, 1, 2}}},
        {"v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1/1/1 2//1 3/2\n", true, {{0, 1, 2}}},
        {"f 1 2 3\nv 0 0 0\nv 1 0 0\nv 0 1 0\n", true, {{0, 1, 2}}}, // named before given
        {"v 0 0 0 1 0 0\nv 1 0 0\r\nv 0 1 3.1+e2\nf 1 2 3\nl 1 2\np 1\n", true, {{0, 1, 2}}},
        {"v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 0\n", false, {}},
        {"v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 4\n", false, {}},
        {"v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 -4\n", false, {}},
        {"v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 x\n", false, {}},
        {"v 0 0\nf 1 1 1\n", false, {}},
        {"# nothing\n", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        MeshData mesh;
        std::string reason;
        ASSERT_EQ(read_obj_mesh(bytes_of(c.text), mesh, reason), c.ok) << reason;
        EXPECT_EQ(mesh.faces.size(), c.faces.size());
        for (size_t j = 0; j < c.faces.size() && j < mesh.faces.size(); ++j)
            EXPECT_TRUE(mesh.faces[j] == c.faces[j]);
    }
}

// Each truncation in an allocation of its own, so that the address
// sanitizer sees any read past the end.
TEST(MeshReaders, OwnReadersTakeEveryTruncationSafely) {
    for (const char* name : {"cube.obj", "cube_decagon.off", "cube_ascii.ply", "cube_binary.ply"}) {
        const std::vector<uint8_t> bytes = fixture_bytes(name);
        ASSERT_FALSE(bytes.empty());
        for (size_t n = 0; n < bytes.size(); ++n) {
            std::unique_ptr<uint8_t[]> cut(new uint8_t[n + 1]);
            std::copy_n(bytes.data(), n, cut.get());
            MeshData mesh;
            std::string reason;
            const std::span<const uint8_t> file(cut.get(), n);
            const std::string kind(name);
            const bool ok = kind.ends_with(".obj")   ? read_obj_mesh(file, mesh, reason)
                            : kind.ends_with(".off") ? read_off_mesh(file, mesh, reason)
                                                     : read_ply_mesh(file, mesh, reason);
            for (const Face& f : mesh.faces)
                ASSERT_TRUE(f.a < mesh.vertices.size() && f.b < mesh.vertices.size() &&
                            f.c < mesh.vertices.size());
            EXPECT_TRUE(ok || !reason.empty());
        }
    }
}

namespace {

std::string ply_header(const char* format, const char* vertex_properties, int faces) {
    return std::string("ply\nformat ") + format + " 1.0\ncomment test\nelement vertex 3\n" +
           vertex_properties + "element face " + std::to_string(faces) +
           "\nproperty list uchar int vertex_indices\nend_header\n";
}

void append_be32(std::string& out, uint32_t bits) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(char(bits >> shift));
}

} // namespace

TEST(PlyReader, ReadsEveryByteOrderAndTypeAndPassesOverOtherValues) {
    // big-endian, a value before x, a list of another name inside the face
    std::string big = ply_header("binary_big_endian",
                                 "property uchar red\nproperty float x\nproperty float y\n"
                                 "property float z\n",
                                 1);
    big.insert(big.find("end_header"), "property list uchar float texcoord\n");
    const float corners[3][3] = {{0, 0, 0}, {1.5f, 0, 0}, {0, -2, 0}};
    for (const auto& c : corners) {
        big.push_back(char(200));
        for (float v : c) {
            uint32_t bits;
            std::memcpy(&bits, &v, 4);
            append_be32(big, bits);
        }
    }
    big.push_back(3);
    for (uint32_t i : {0u, 1u, 2u}) append_be32(big, i);
    big.push_back(1);
    append_be32(big, 0);
    const std::string text = ply_header("ascii",
                                        "property double x\nproperty double y\nproperty double "
                                        "z\n",
                                        2) +
                             "0 0 0\n1.5 0 0\r\n0 -2 0\n3 0 1 2\n2 0 1\n";
    for (const std::string& file : {big, text}) {
        MeshData mesh;
        std::string reason;
        ASSERT_TRUE(read_ply_mesh(bytes_of(file), mesh, reason)) << reason;
        ASSERT_EQ(mesh.vertices.size(), 3u);
        EXPECT_TRUE((mesh.vertices[1] == Vec3{1.5f, 0, 0}));
        EXPECT_TRUE((mesh.vertices[2] == Vec3{0, -2, 0}));
        ASSERT_EQ(mesh.faces.size(), 1u);
        EXPECT_TRUE((mesh.faces[0] == Face{0, 1, 2}));
    }
}

TEST(PlyReader, RefusesBrokenHeadersAndRecords) {
    const std::string xyz = "property float x\nproperty float y\nproperty float z\n";
    const std::string good = ply_header("ascii", xyz.c_str(), 1);
    const char* const bad[] = {
        "",
        "ply\nformat ascii 1.0\nelement vertex 0\n", // no end_header
        "ply\nformat ascii 2.0\nend_header\n",
        "plx\nformat ascii 1.0\nend_header\n",
        "ply\nformat ascii 1.0\nelement vertex 1\nproperty float x\nend_header\n0\n",
        "ply\nformat ascii 1.0\nelement vertex 1\nproperty quad x\nend_header\n0\n",
        "ply\nformat ascii 1.0\nelement vertex 99999999999\nproperty float x\nend_header\n",
    };
    for (const char* text : bad) {
        MeshData mesh;
        std::string reason;
        EXPECT_FALSE(read_ply_mesh(bytes_of(text), mesh, reason)) << text;
        EXPECT_FALSE(reason.empty());
    }
    for (const char* body : {"0 0 0\n1 0 0\n0 1 0\n3 0 1 3\n", "0 0 0\n1 0 0\n0 1 0\n3 0 1\n",
                             "0 0 0\n1 0 0\n0 inf 0\n3 0 1 2\n", "0 0 0\n1 0 0\n0 1 0\n3 0 1 -1\n",
                             "0 0 0\n1 0 0\n0 x 0\n3 0 1 2\n"}) {
        MeshData mesh;
        std::string reason;
        EXPECT_FALSE(read_ply_mesh(bytes_of(good + body), mesh, reason)) << body;
    }
}
