#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>

#include "io/file_io.h"
#include "io/tds_reader.h"
#include "io_test_util.h"
#include "tds_builder.h"

namespace {

bool read_mesh(const Bytes& file, Mesh& mesh) {
    return read_mesh_with(file, mesh, count_3ds_object, read_3ds_object);
}

Bytes two_objects() {
    return file_of({mesh_object("first", numbered_vertices(8), {{0, 1, 2}, {7, 6, 5}}),
                    mesh_object("second", numbered_vertices(4, 100), {{0, 1, 2}})});
}

} // namespace

TEST(TdsReader, MergesObjectsAndRaisesLaterIndices) {
    Mesh mesh;
    ASSERT_TRUE(read_mesh(two_objects(), mesh));
    ASSERT_EQ(mesh.vertices.size(), 12u);
    ASSERT_EQ(mesh.faces.size(), 3u);
    EXPECT_TRUE((mesh.faces[1] == Face{7, 6, 5}));
    EXPECT_TRUE((mesh.faces[2] == Face{8, 9, 10}));
    EXPECT_TRUE((mesh.vertices[7] == Vec3{7, 14, -7}));
    EXPECT_TRUE((mesh.vertices[8] == Vec3{100, 0, -0.0f}));
}

TEST(TdsReader, StepsOverChunksOfOtherKinds) {
    Bytes material = chunk(0xAFFF, {}, {chunk(0xA000, name("Red"))});
    Bytes light = chunk(0x4000, name("Lamp"), {chunk(0x4600, Bytes(12, 0))});
    Bytes camera = chunk(0x4000, name("Cam"), {chunk(0x4700, Bytes(32, 0))});
    Bytes groups = chunk(0x4130, name("Red"), {});
    Bytes smoothing = chunk(0x4150, Bytes(4, 1));
    Bytes mapping = chunk(0x4140, Bytes(2, 0));
    Bytes box =
        chunk(0x4000, name("Box"),
              {chunk(0x4100, {},
                     {vertex_list(numbered_vertices(3)), mapping,
                      face_list({{0, 1, 2}}, {groups, smoothing}), chunk(0x4160, Bytes(48, 0))})});
    Bytes version = chunk(0x0002, Bytes(4, 3));
    Bytes keyframer = chunk(0xB000, {}, {chunk(0xB002, Bytes(20, 0))});
    Bytes file = chunk(0x4D4D, [&] {
        Bytes inner = version;
        Bytes editor = chunk(0x3D3D, {},
                             {chunk(0x3D3E, Bytes(4, 0)), material, light, box, camera,
                              mesh_object("Tri", numbered_vertices(3), {{2, 1, 0}})});
        inner.insert(inner.end(), editor.begin(), editor.end());
        inner.insert(inner.end(), keyframer.begin(), keyframer.end());
        return inner;
    }());
    Mesh mesh;
    ASSERT_TRUE(read_mesh(file, mesh));
    ASSERT_EQ(mesh.vertices.size(), 6u);
    ASSERT_EQ(mesh.faces.size(), 2u);
    EXPECT_TRUE((mesh.faces[1] == Face{5, 4, 3}));
}

TEST(TdsReader, ObjectWithoutMeshDoesNotSwallowTheNextObject) {
    Bytes light = chunk(0x4000, name("Lamp"), {chunk(0x4600, Bytes(12, 0))});
    Mesh mesh;
    ASSERT_TRUE(
        read_mesh(file_of({light, mesh_object("Tri", numbered_vertices(3), {{0, 1, 2}})}), mesh));
    EXPECT_EQ(mesh.vertices.size(), 3u);
    EXPECT_EQ(mesh.faces.size(), 1u);
}

TEST(TdsReader, EmptyListsContributeNothing) {
    Mesh mesh;
    ASSERT_TRUE(read_mesh(
        file_of({mesh_object("none", {}, {}), mesh_object("points", numbered_vertices(2), {})}),
        mesh));
    EXPECT_EQ(mesh.vertices.size(), 2u);
    EXPECT_EQ(mesh.faces.size(), 0u);
    ASSERT_TRUE(read_mesh(file_of({mesh_object("none", {}, {})}), mesh));
    EXPECT_TRUE(mesh.vertices.empty());
}

TEST(TdsReader, RejectsFilesThatAreNotObjects) {
    const Bytes valid = two_objects();
    Bytes short_length = valid;
    short_length.push_back(0); // main length now one byte short of the file size
    Bytes zero_length = valid;
    zero_length[8] = zero_length[9] = zero_length[10] = zero_length[11] = 0; // the editor chunk
    const float inf = std::numeric_limits<float>::infinity();
    Bytes vertex_past_parent = chunk(0x4100, {}, {vertex_list(numbered_vertices(3))});
    vertex_past_parent[6 + 2] += 1; // the vertex list now ends past the mesh
    Bytes too_many_vertices = vertex_list(numbered_vertices(3));
    too_many_vertices[6] = 4; // announces 4 records in the room of 3
    struct Case {
        const char* name;
        Bytes file;
    } cases[] = {
        {"empty", {}},
        {"not MM",
         [&] {
             Bytes b = valid;
             b[0] = 'N';
             return b;
         }()},
        {"main length one byte short", short_length},
        {"zero chunk length", zero_length},
        {"no editor chunk", chunk(0x4D4D, {}, {chunk(0x0002, Bytes(4, 3))})},
        {"chunk past its parent",
         file_of({chunk(0x4000, name("x"), {vertex_past_parent, face_list({})})})},
        {"more vertices than the bytes hold",
         file_of(
             {chunk(0x4000, name("x"), {chunk(0x4100, {}, {too_many_vertices, face_list({})})})})},
        {"face index not below the object's vertex count",
         file_of({mesh_object("a", numbered_vertices(3), {}),
                  mesh_object("b", numbered_vertices(3), {{0, 1, 3}})})},
        {"mesh without a face list",
         file_of(
             {chunk(0x4000, name("x"), {chunk(0x4100, {}, {vertex_list(numbered_vertices(3))})})})},
        {"mesh without a vertex list",
         file_of({chunk(0x4000, name("x"), {chunk(0x4100, {}, {face_list({})})})})},
        {"object name without its NUL", file_of({chunk(0x4000, Bytes{'a', 'b'})})},
        {"coordinate not finite", file_of({mesh_object("x", {{1, inf, 0}}, {})})},
        {"truncated face list sub-chunk",
         file_of({chunk(0x4000, name("x"),
                        {chunk(0x4100, {},
                               {vertex_list(numbered_vertices(3)),
                                face_list({{0, 1, 2}}, {Bytes{0x30, 0x41, 9, 0}})})})})},
    };
    for (const Case& c : cases) {
        ObjectCounts counts{-1, -1};
        EXPECT_FALSE(count_3ds_object(c.file, counts)) << c.name;
        EXPECT_EQ(counts.vertex_count, -1) << c.name;
        Vec3 v[16];
        Face f[16];
        EXPECT_FALSE(read_3ds_object(c.file, v, f, counts)) << c.name;
    }
}

TEST(TdsReader, RefusesDestinationsSmallerThanTheTotals) {
    std::vector<Vec3> vertices(11);
    std::vector<Face> faces(3);
    ObjectCounts counts;
    EXPECT_FALSE(read_3ds_object(two_objects(), vertices, faces, counts));
}

// Every prefix of a valid file, each in an allocation of exactly its size so
// that the address sanitizer sees any read past it.
TEST(TdsReader, EveryTruncationIsRejected) {
    const Bytes file = two_objects();
    for (size_t n = 0; n < file.size(); ++n) {
        Bytes prefix(file.begin(), file.begin() + long(n));
        ObjectCounts counts;
        EXPECT_FALSE(count_3ds_object(prefix, counts)) << n;
        Vec3 v[16];
        Face f[16];
        EXPECT_FALSE(read_3ds_object(prefix, v, f, counts)) << n;
        // the same with the main length made to match, so that the walk goes
        // on to the chunk that was cut
        if (n < 6) continue;
        for (int k = 0; k < 4; ++k) prefix[2 + size_t(k)] = uint8_t(n >> (8 * k));
        EXPECT_FALSE(count_3ds_object(prefix, counts)) << n;
        EXPECT_FALSE(read_3ds_object(prefix, v, f, counts)) << n;
    }
}

// Another program's file: materials, a face-material group, a local-axes
// chunk and a keyframer section around the mesh.
TEST(TdsReader, ReadsAFileWrittenByAnotherProgram) {
    if (std::system("command -v assimp >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "assimp (assimp-utils) is not installed";
    TempDir dir;
    const std::string obj = dir.path() + "/shape.obj", tds = dir.path() + "/shape.3ds";
    const std::string text = "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 0 0 1\nv 1 1 1\n"
                             "f 1 2 3\nf 1 2 4\nf 1 3 4\nf 2 3 4\nf 2 3 5\nf 3 4 5\n";
    ASSERT_TRUE(write_whole_file(obj, text.data(), text.size()));
    std::string command = "assimp export '" + obj + "' '" + tds + "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    Bytes file;
    ASSERT_TRUE(read_whole_file(tds, file));
    Mesh mesh;
    ASSERT_TRUE(read_mesh(file, mesh));
    EXPECT_EQ(mesh.vertices.size(), 5u);
    EXPECT_EQ(mesh.faces.size(), 6u);
}
