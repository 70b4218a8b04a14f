#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "io/file_io.h"
#include "io/tds_reader.h"
#include "io/tds_writer.h"
#include "io_test_util.h"
#include "tds_builder.h"

namespace {

// The digits after the first `label` and its spaces, or "" when there are none.
std::string number_after(const std::string& text, const std::string& label) {
    size_t at = text.find(label);
    if (at == std::string::npos) return "";
    at = text.find_first_not_of(' ', at + label.size());
    const size_t end = text.find_first_not_of("0123456789", at);
    return at == std::string::npos ? "" : text.substr(at, end - at);
}

Mesh read_back(const Bytes& file) {
    Mesh mesh;
    ObjectCounts counts;
    EXPECT_TRUE(count_3ds_object(file, counts));
    mesh.vertices.resize(size_t(counts.vertex_count));
    mesh.faces.resize(size_t(counts.face_count));
    EXPECT_TRUE(read_3ds_object(file, mesh.vertices, mesh.faces, counts));
    return mesh;
}

// A strip of triangles (i, i + 1, i + 2) over n vertices.
Mesh strip(size_t n) {
    Mesh mesh{numbered_vertices(n), {}};
    for (uint32_t i = 0; i + 2 < n; ++i) mesh.faces.push_back({i, i + 1, i + 2});
    return mesh;
}

} // namespace

TEST(TdsWriter, TetrahedronHasTheExactLayout) {
    const Mesh tet = tetrahedron();
    Bytes file = encode_3ds_object(tet.vertices, tet.faces);
    ASSERT_EQ(file.size(), 121u);
    struct Field {
        size_t offset;
        uint32_t id;
        uint32_t length;
    } headers[] = {{0, 0x4D4D, 121},  {6, 0x3D3D, 115}, {12, 0x4000, 109},
                   {19, 0x4100, 102}, {25, 0x4110, 56}, {81, 0x4120, 40}};
    for (const Field& h : headers) {
        EXPECT_EQ(get_u16(file, h.offset), h.id) << h.offset;
        EXPECT_EQ(get_u32(file, h.offset + 2), h.length) << h.offset;
    }
    EXPECT_EQ(file[18], 0); // empty name
    EXPECT_EQ(get_u16(file, 31), 4u);
    EXPECT_EQ(get_u32(file, 33 + 12 * 3 + 8), 0x3F800000u); // z of vertex 3 is 1.0
    EXPECT_EQ(get_u16(file, 87), 4u);
    const uint16_t last_face[4] = {1, 2, 3, 0};
    for (int k = 0; k < 4; ++k) EXPECT_EQ(get_u16(file, 89 + 24 + 2 * size_t(k)), last_face[k]);
}

TEST(TdsWriter, ReadsBackToTheSameObject) {
    Mesh mesh = tetrahedron();
    mesh.vertices[2] = {-123.456f, 1e-30f, 7.0f};
    Mesh back = read_back(encode_3ds_object(mesh.vertices, mesh.faces));
    ASSERT_EQ(back.vertices.size(), 4u);
    ASSERT_EQ(back.faces.size(), 4u);
    for (size_t i = 0; i < 4; ++i) EXPECT_TRUE(back.vertices[i] == mesh.vertices[i]);
    for (size_t j = 0; j < 4; ++j) EXPECT_TRUE(back.faces[j] == mesh.faces[j]);
}

TEST(TdsWriter, WritesTheViewVerticesOfTheScene) {
    Scene scene;
    set_scene_object(scene, tetrahedron());
    scene.view_vertices[0] = {760, 490, 3};
    TempDir dir;
    ASSERT_TRUE(write_3ds_object(scene, dir.path() + "/object.3ds"));
    Bytes file;
    ASSERT_TRUE(read_whole_file(dir.path() + "/object.3ds", file));
    EXPECT_TRUE((read_back(file).vertices[0] == Vec3{760, 490, 3}));
}

TEST(TdsWriter, EmptyMeshIsAValidFile) {
    Bytes file = encode_3ds_object({}, {});
    EXPECT_EQ(file.size(), 41u);
    Mesh back = read_back(file);
    EXPECT_TRUE(back.vertices.empty());
}

// Meshes whose counts do not fit 16 bits are split into several objects that
// each do, and read back to the same faces with the same corners.
TEST(TdsWriter, SplitsMeshesTooLargeForOneObject) {
    Mesh many_vertices = strip(70000);
    many_vertices.vertices.push_back({-5, -5, -5}); // used by no face
    Mesh many_faces{numbered_vertices(3), std::vector<Face>(140000, Face{2, 0, 1})};
    for (const Mesh* mesh : {&many_vertices, &many_faces}) {
        Bytes file = encode_3ds_object(mesh->vertices, mesh->faces);
        ASSERT_FALSE(file.empty());
        EXPECT_EQ(get_u32(file, 2), file.size());
        Mesh back = read_back(file);
        ASSERT_EQ(back.faces.size(), mesh->faces.size());
        EXPECT_TRUE(face_corners(back) == face_corners(*mesh));
        EXPECT_GE(back.vertices.size(), mesh->vertices.size());
    }
    // the unused vertex is kept
    Mesh back = read_back(encode_3ds_object(many_vertices.vertices, many_vertices.faces));
    EXPECT_TRUE((back.vertices.back() == Vec3{-5, -5, -5}));
}

// An independent reader opens a written file with the same counts.
TEST(TdsWriter, OtherReaderSeesTheSameCounts) {
    if (std::system("command -v assimp >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "assimp (assimp-utils) is not installed";
    TempDir dir;
    Mesh mesh = strip(10); // 10 vertices, 8 faces
    Bytes file = encode_3ds_object(mesh.vertices, mesh.faces);
    const std::string path = dir.path() + "/object.3ds";
    ASSERT_TRUE(write_whole_file(path, file.data(), file.size()));
    std::string command = "assimp info '" + path + "' 2>&1";
    std::FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
    ASSERT_EQ(pclose(pipe), 0) << output;
    EXPECT_EQ(number_after(output, "Vertices:"), "10") << output;
    EXPECT_EQ(number_after(output, "Faces:"), "8") << output;
}
