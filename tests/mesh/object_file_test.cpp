/*
 * Exercises the way an object gets into a Scene and back out: from bytes in memory, from a path,
 * by merging, by reloading the kept bytes and by saving. Most tests encode a small mesh, load it
 * and compare the scene's arrays with the source mesh. The rule behind the failure tests is that a
 * load either succeeds completely or leaves the current object, its file bytes and its kind
 * untouched. Other formats are read from the test data directory, some of them through a separate
 * helper program.
 */
#include <gtest/gtest.h>

#include <filesystem>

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

// The counts are asserted first because they bound the loops over the scene's arrays. A failed
// ASSERT leaves only this helper, and the calling test goes on. Coordinates are compared exactly,
// so the meshes used must survive their file format without rounding.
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
        // Loading must also make room for the arrays that later steps fill: four view vertices
        // here, and one texture coordinate more than there are vertices.
        EXPECT_GE(scene.view_vertices.capacity(), 4u);
        EXPECT_GE(scene.tex_coords.capacity(), 5u);
    }
}

TEST(ObjectFile, InvalidFileLeavesTheSceneAsItWas) {
    Scene scene;
    ASSERT_EQ(load_object(scene, asc_bytes(tetrahedron())), LoadResult::kLoaded);
    // The merged count and the array's address are noted so that the checks below catch a failed
    // load that resets the count or reallocates the array, even if the vertices end up equal.
    scene.merged_vertex_count = 2;
    const Vec3* vertices_before = scene.vertices.data();
    Bytes broken = tds_bytes(triangle());
    // One byte short, so the file ends before its declared data does.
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
    // Set after the first load, so that there is an object to keep when the next three calls fail.
    const ScopedAllocationGate gate(refuse_from(65536));
    EXPECT_EQ(load_object(scene, tds_bytes(triangle())), LoadResult::kMemoryFail);
    EXPECT_EQ(open_object_bytes(scene, tds_bytes(triangle()), true), LoadResult::kMemoryFail);
    EXPECT_EQ(reload_object(scene), LoadResult::kMemoryFail);
    // Each of the three calls must report its failure; the count may be higher if one call reports
    // more than once.
    EXPECT_GE(host.memory_fails, 3);
    expect_scene_holds(scene, tetrahedron());
    EXPECT_EQ(scene.object_file_data, asc_bytes(tetrahedron()));
}

TEST(ObjectFile, ReloadReadsTheKeptBytesAgain) {
    Scene scene;
    ASSERT_EQ(load_object(scene, asc_bytes(tetrahedron())), LoadResult::kLoaded);
    // Spoils a vertex in the scene only, so the match below proves that the kept bytes were read
    // again.
    scene.vertices[0] = {9, 9, 9};
    ASSERT_EQ(reload_object(scene), LoadResult::kLoaded);
    expect_scene_holds(scene, tetrahedron());
}

TEST(ObjectFile, MergeAppendsTheNewObjectBothScaledIntoTheUnitBox) {
    Scene scene;
    ASSERT_EQ(load_object(scene, asc_bytes(triangle())), LoadResult::kLoaded);
    Mesh added = tetrahedron();
    // Makes the added object larger and moves it far away, so the two fit one box only if each is
    // scaled by itself.
    for (Vec3& v : added.vertices) v = {v.x * 4 + 100, v.y * 4, v.z * 4};
    ASSERT_EQ(open_object_bytes(scene, tds_bytes(added), true), LoadResult::kLoaded);
    ASSERT_EQ(scene.vertex_count, 7);
    ASSERT_EQ(scene.face_count, 5);
    EXPECT_EQ(scene.merged_vertex_count, 4);
    // The triangle keeps indices 0 to 2. The added faces are shifted by its 3 vertices, so (0, 1,
    // 2) becomes (3, 4, 5) and (1, 2, 3) becomes (4, 5, 6).
    EXPECT_TRUE((scene.faces[0] == Face{0, 1, 2}));
    EXPECT_TRUE((scene.faces[1] == Face{3, 4, 5}));
    EXPECT_TRUE((scene.faces[4] == Face{4, 5, 6}));
    // x 10 .. 30 becomes -1 .. 1; the tetrahedron's 100 .. 104 too
    EXPECT_NEAR(scene.vertices[0].x, -1.0f, 1e-3f);
    // The triangle's largest half extent is 10, so y 5, which is 2.5 above the centre, becomes
    // 0.25.
    EXPECT_NEAR(scene.vertices[1].y, 0.25f, 1e-3f);
    EXPECT_NEAR(scene.vertices[4].x, 1.0f, 1e-3f);
    EXPECT_NEAR(scene.vertices[3].y, -1.0f, 1e-3f);
    // The kind and the kept bytes are those of the added file alone, not of the merged mesh.
    EXPECT_EQ(scene.object_file_kind, 0);
    EXPECT_EQ(scene.object_file_data, tds_bytes(added));
}

TEST(ObjectFile, ReplaceDropsTheCurrentObject) {
    Scene scene;
    ASSERT_EQ(load_object(scene, asc_bytes(triangle())), LoadResult::kLoaded);
    // A leftover merge count, which replacing the object has to clear.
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
    // Saving must leave the scene's own counts as they were.
    EXPECT_EQ(scene.vertex_count, 4);
    EXPECT_EQ(scene.face_count, 4);
}

namespace {

// The helper's path is supplied by the build as a macro; the limits keep their defaults.
const ImportHelper kHelper{LUMENORA_IMPORT_HELPER, {}};

std::string meshes_dir() {
    return std::string(LUMENORA_TEST_DATA) + "/meshes/";
}

} // namespace

// Through the real helper (STL, glTF), the own readers (OBJ, OFF, PLY) and
// the 3DS and ASC readers: the counts of each file, the mesh reply kept for
// the re-read.
TEST(ObjectFile, LoadsEveryFormatByItsPathAndReReadsIt) {
    struct Case {
        const char* name;
        int32_t vertices, faces, kind;
    } cases[] = {{"cube_binary.stl", 8, 12, kObjectKindMesh},
                 {"two_meshes.glb", 7, 3, kObjectKindMesh},
                 {"cube.obj", 8, 12, kObjectKindMesh},
                 {"cube_decagon.off", 18, 20, kObjectKindMesh},
                 {"cube_binary.ply", 8, 12, kObjectKindMesh}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene scene;
        std::string reason;
        ASSERT_EQ(load_object_file(scene, meshes_dir() + c.name, kHelper, reason),
                  LoadResult::kLoaded)
            << reason;
        EXPECT_EQ(scene.vertex_count, c.vertices);
        EXPECT_EQ(scene.face_count, c.faces);
        EXPECT_EQ(scene.object_file_kind, c.kind);
        // No vertex 0 in these files has x = 9, so a changed value shows that the reload wrote the
        // array.
        scene.vertices[0] = {9, 9, 9};
        ASSERT_EQ(reload_object(scene), LoadResult::kLoaded);
        EXPECT_EQ(scene.vertex_count, c.vertices);
        EXPECT_NE(scene.vertices[0].x, 9.0f);
    }
    TempDir dir;
    for (const Bytes& bytes : {tds_bytes(tetrahedron()), asc_bytes(tetrahedron())}) {
        // The .txt extension names no mesh format and the helper is left empty, so 3DS and ASC
        // files have to be recognised by their content.
        const std::string path = dir.path() + "/object.txt";
        ASSERT_TRUE(write_whole_file(path, bytes.data(), bytes.size()));
        Scene scene;
        std::string reason;
        ASSERT_EQ(load_object_file(scene, path, ImportHelper{}, reason), LoadResult::kLoaded);
        expect_scene_holds(scene, tetrahedron());
    }
}

TEST(ObjectFile, MergesAnotherFormatIntoTheObject) {
    Scene scene;
    std::string reason;
    ASSERT_EQ(load_object_file(scene, meshes_dir() + "cube.obj", kHelper, reason),
              LoadResult::kLoaded);
    ASSERT_EQ(open_object_file(scene, meshes_dir() + "two_meshes.gltf", kHelper, true, reason),
              LoadResult::kLoaded)
        << reason;
    // The cube's 8 vertices and 12 faces plus 7 and 3 make 15 of each. Face 12 is the first added
    // one, its indices shifted by 8.
    EXPECT_EQ(scene.vertex_count, 15);
    EXPECT_EQ(scene.face_count, 15);
    EXPECT_EQ(scene.merged_vertex_count, 7);
    EXPECT_TRUE((scene.faces[12] == Face{8, 9, 10}));
    ASSERT_EQ(open_object_file(scene, meshes_dir() + "cube_ascii.stl", kHelper, false, reason),
              LoadResult::kLoaded);
    EXPECT_EQ(scene.vertex_count, 8);
    EXPECT_EQ(scene.merged_vertex_count, 0);
}

// A reader that crashes, hangs or answers nonsense, a file no reader takes,
// one without triangles: the message's reason, and the object stays.
TEST(ObjectFile, AFailingReaderLeavesTheObjectAndGivesAReason) {
    TempDir dir;
    // Writes a shell script that stands in for the helper and makes it executable. The 300 ms
    // limit ends the hanging one long before its 20 seconds are over; its exec replaces the shell,
    // so the sleep is the helper process itself.
    const auto script = [&](const char* name, const char* body) {
        const std::string path = dir.path() + "/" + name;
        const std::string text = std::string("#!/bin/sh\n") + body + "\n";
        EXPECT_TRUE(write_whole_file(path, text.data(), text.size()));
        std::filesystem::permissions(path, std::filesystem::perms::owner_all);
        ImportHelper helper{path, {}};
        helper.limits.time_limit_ms = 300;
        return helper;
    };
    const std::string points = dir.path() + "/points.obj";
    // Two points and no triangle. The length 22 is 8 + 8 + 6 characters, without the terminating
    // zero.
    ASSERT_TRUE(write_whole_file(points, "v 0 0 0\nv 1 0 0\np 1 2\n", 22));
    // The first three cases replace the helper with a script. The others use a source file that is
    // no mesh, the file of points, and an STL file with no helper to read it.
    struct Case {
        ImportHelper helper;
        std::string path;
    } cases[] = {
        {script("crash", "kill -SEGV $$"), meshes_dir() + "cube_binary.stl"},
        {script("hang", "exec sleep 20"), meshes_dir() + "cube_binary.stl"},
        {script("nonsense", "printf LMSH0000garbage"), meshes_dir() + "two_meshes.glb"},
        {kHelper, meshes_dir() + "../../io/asc_reader_test.cpp"},
        {kHelper, points},
        {ImportHelper{}, meshes_dir() + "cube_binary.stl"},
    };
    Scene scene;
    std::string reason;
    ASSERT_EQ(load_object(scene, asc_bytes(tetrahedron())), LoadResult::kLoaded);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Cleared so that the reason of an earlier case cannot satisfy the check below.
        reason.clear();
        EXPECT_EQ(load_object_file(scene, c.path, c.helper, reason), LoadResult::kNotAnObject);
        EXPECT_FALSE(reason.empty());
        EXPECT_EQ(open_object_file(scene, c.path, c.helper, true, reason),
                  LoadResult::kNotAnObject);
        expect_scene_holds(scene, tetrahedron());
        EXPECT_EQ(scene.object_file_kind, 1);
    }
    // A file that does not exist has its own result, distinct from one that was read but holds no
    // object.
    EXPECT_EQ(load_object_file(scene, dir.path() + "/missing.stl", kHelper, reason),
              LoadResult::kCannotRead);
}

TEST(ObjectFile, SaveAsWritesTheModelPositionsAndReportsFailures) {
    Scene scene;
    set_scene_object(scene, tetrahedron());
    // Fills the view positions with values unlike the model's, so the comparison fails if the
    // writer takes the wrong array.
    for (int32_t i = 0; i < 4; ++i) scene.view_vertices[size_t(i)] = {500, 500, 500};
    TempDir dir;
    std::string reason;
    ASSERT_TRUE(save_object_as(scene, dir.path() + "/t.obj", reason)) << reason;
    Scene back;
    ASSERT_EQ(load_object_file(back, dir.path() + "/t.obj", ImportHelper{}, reason),
              LoadResult::kLoaded);
    expect_scene_holds(back, tetrahedron());
    // The first save fails because its directory does not exist, the second because .png is not a
    // mesh format.
    EXPECT_FALSE(save_object_as(scene, dir.path() + "/missing/t.obj", reason));
    EXPECT_FALSE(reason.empty());
    EXPECT_FALSE(save_object_as(scene, dir.path() + "/t.png", reason));
}
