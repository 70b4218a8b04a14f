#include <gtest/gtest.h>

#include "core/failure_gate.h"

#include "io/asc_writer.h"
#include "io/file_io.h"
#include "io/io_test_util.h"
#include "io/tds_builder.h"
#include "io/tds_writer.h"
#include "mesh/object_file.h"

namespace {

Bytes tds_bytes(const Mesh& mesh) {
    return encode_3ds_object(mesh.vertices, mesh.faces);
}

Bytes asc_bytes(const Mesh& mesh) {
    return bytes_of(format_asc_object(mesh.vertices, mesh.faces));
}

// A triangle spanning x 10 .. 30, y 0 .. 5 and z -2 .. 2.
Mesh triangle() {
    return {{{10, 0, -2}, {30, 5, 2}, {20, 5, 0}}, {{0, 1, 2}}};
}

void expect_scene_holds(const Scene& scene, const Mesh& mesh) {
    ASSERT_EQ(scene.vertex_count, int32_t(mesh.vertices.size()));
    ASSERT_EQ(scene.face_count, int32_t(mesh.faces.size()));
    for (size_t i = 0; i < mesh.vertices.size(); ++i)
        EXPECT_TRUE(scene.vertices[i] == mesh.vertices[i]) << i;
    for (size_t j = 0; j < mesh.faces.size(); ++j)
        EXPECT_TRUE(scene.faces[j] == mesh.faces[j]) << j;
}

} // namespace

TEST(ObjectFile, ChoosesTheReaderByTheFirstTwoBytes) {
    struct Case {
        Bytes bytes;
        int kind;
    } cases[] = {{tds_bytes(tetrahedron()), 0}, {asc_bytes(tetrahedron()), 1}};
    for (const Case& c : cases) {
        Scene scene;
        ASSERT_EQ(load_object(scene, c.bytes), LoadResult::kLoaded) << c.kind;
        expect_scene_holds(scene, tetrahedron());
        EXPECT_EQ(scene.object_file_kind, c.kind);
        EXPECT_EQ(scene.object_file_data, c.bytes);
        EXPECT_GE(scene.view_vertices.capacity(), 4u);
        EXPECT_GE(scene.tex_coords.capacity(), 5u);
    }
}

TEST(ObjectFile, InvalidFileLeavesTheSceneAsItWas) {
    Scene scene;
    ASSERT_EQ(load_object(scene, asc_bytes(tetrahedron())), LoadResult::kLoaded);
    scene.merged_vertex_count = 2;
    const Vec3* vertices_before = scene.vertices.data();
    Bytes broken = tds_bytes(triangle());
    broken.pop_back();
    const Bytes empty_3ds = encode_3ds_object({}, {});
    for (const Bytes& bytes : {broken, bytes_of("no object here"), empty_3ds}) {
        EXPECT_EQ(load_object(scene, bytes), LoadResult::kNotAnObject);
        EXPECT_EQ(open_object_bytes(scene, bytes, true), LoadResult::kNotAnObject);
        EXPECT_EQ(open_object_bytes(scene, bytes, false), LoadResult::kNotAnObject);
    }
    // M and N take only 3DS files
    EXPECT_EQ(open_object_bytes(scene, asc_bytes(triangle()), false), LoadResult::kNotAnObject);
    expect_scene_holds(scene, tetrahedron());
    EXPECT_EQ(scene.vertices.data(), vertices_before);
    EXPECT_EQ(scene.object_file_kind, 1);
    EXPECT_EQ(scene.object_file_data, asc_bytes(tetrahedron()));
    EXPECT_EQ(scene.merged_vertex_count, 2);
}

TEST(ObjectFile, ArraysThatCannotBeHadShowMemoryFailAndKeepTheObject) {
    MemoryFailCounter host;
    Scene scene;
    scene.host = &host;
    ASSERT_EQ(load_object(scene, asc_bytes(tetrahedron())), LoadResult::kLoaded);
    const ScopedAllocationGate gate(refuse_from(65536));
    EXPECT_EQ(load_object(scene, tds_bytes(triangle())), LoadResult::kMemoryFail);
    EXPECT_EQ(open_object_bytes(scene, tds_bytes(triangle()), true), LoadResult::kMemoryFail);
    EXPECT_EQ(reload_object(scene), LoadResult::kMemoryFail);
    EXPECT_GE(host.memory_fails, 3);
    expect_scene_holds(scene, tetrahedron());
    EXPECT_EQ(scene.object_file_data, asc_bytes(tetrahedron()));
}

TEST(ObjectFile, ReloadReadsTheKeptBytesAgain) {
    Scene scene;
    ASSERT_EQ(load_object(scene, asc_bytes(tetrahedron())), LoadResult::kLoaded);
    scene.vertices[0] = {9, 9, 9};
    ASSERT_EQ(reload_object(scene), LoadResult::kLoaded);
    expect_scene_holds(scene, tetrahedron());
}

TEST(ObjectFile, MergeAppendsTheNewObjectBothScaledIntoTheUnitBox) {
    Scene scene;
    ASSERT_EQ(load_object(scene, asc_bytes(triangle())), LoadResult::kLoaded);
    Mesh added = tetrahedron();
    for (Vec3& v : added.vertices) v = {v.x * 4 + 100, v.y * 4, v.z * 4};
    ASSERT_EQ(open_object_bytes(scene, tds_bytes(added), true), LoadResult::kLoaded);
    ASSERT_EQ(scene.vertex_count, 7);
    ASSERT_EQ(scene.face_count, 5);
    EXPECT_EQ(scene.merged_vertex_count, 4);
    EXPECT_TRUE((scene.faces[0] == Face{0, 1, 2}));
    EXPECT_TRUE((scene.faces[1] == Face{3, 4, 5}));
    EXPECT_TRUE((scene.faces[4] == Face{4, 5, 6}));
    // x 10 .. 30 becomes -1 .. 1; the tetrahedron's 100 .. 104 too
    EXPECT_NEAR(scene.vertices[0].x, -1.0f, 1e-3f);
    EXPECT_NEAR(scene.vertices[1].y, 0.25f, 1e-3f);
    EXPECT_NEAR(scene.vertices[4].x, 1.0f, 1e-3f);
    EXPECT_NEAR(scene.vertices[3].y, -1.0f, 1e-3f);
    EXPECT_EQ(scene.object_file_kind, 0);
    EXPECT_EQ(scene.object_file_data, tds_bytes(added));
}

TEST(ObjectFile, ReplaceDropsTheCurrentObject) {
    Scene scene;
    ASSERT_EQ(load_object(scene, asc_bytes(triangle())), LoadResult::kLoaded);
    scene.merged_vertex_count = 1;
    ASSERT_EQ(open_object_bytes(scene, tds_bytes(tetrahedron()), false), LoadResult::kLoaded);
    ASSERT_EQ(scene.vertex_count, 4);
    EXPECT_EQ(scene.merged_vertex_count, 0);
    EXPECT_TRUE((scene.faces[3] == Face{1, 2, 3}));
    // the re-read now takes the kept bytes as 3DS
    ASSERT_EQ(reload_object(scene), LoadResult::kLoaded);
    expect_scene_holds(scene, tetrahedron());
}

TEST(ObjectFile, SaveWritesBothFilesThatReadBackEqual) {
    Scene scene;
    Mesh mesh = tetrahedron();
    set_scene_object(scene, mesh);
    TempDir dir;
    ASSERT_TRUE(save_object_files(scene, dir.path()));
    for (const char* name : {"/object.asc", "/object.3ds"}) {
        Bytes bytes;
        ASSERT_TRUE(read_whole_file(dir.path() + name, bytes)) << name;
        Scene back;
        ASSERT_EQ(load_object(back, bytes), LoadResult::kLoaded) << name;
        expect_scene_holds(back, mesh);
    }
    EXPECT_EQ(scene.vertex_count, 4);
    EXPECT_EQ(scene.face_count, 4);
}
