/*
 * Pins the ASC text character by character, first for single coordinates and then for a whole
 * object, and sends an object through a file and back through the reader. The round trip is exact
 * only for values that six truncated fraction digits can hold, so the other coordinates are
 * compared within a tolerance.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "io/asc_reader.h"
#include "io/asc_writer.h"
#include "io/file_io.h"
#include "io_test_util.h"

TEST(AscWriter, CoordinateFormat) {
    struct Case {
        float value;
        const char* text;
    } cases[] = {
        {2.0f, " 2.0"},
        {1.5f, " 1.5"},
        {0.1f, " 0.100000"},        // six digits of 0.100000001...
        {2.0f / 3.0f, " 0.666666"}, // truncated, not rounded
        {-1.5f, "-1.5"},
        {-0.0f, "-0.0"}, // the sign bit decides
        {200.0f, " 200.0"},
        {16777216.0f, " 16777216.0"},
        {1e20f, " 100000002004087734272.0"},
        {std::numeric_limits<float>::infinity(), " 0.0"},
        {std::nanf(""), " 0.0"},
    };
    for (const Case& c : cases) {
        std::string out;
        // The text is appended, so each case starts with an empty string. A value without a minus
        // sign gets a space in its place, and infinity and NaN are written as zero to keep the
        // file readable as numbers.
        append_asc_coordinate(out, c.value);
        EXPECT_EQ(out, c.text) << c.value;
    }
}

TEST(AscWriter, WritesTheWholeTemplate) {
    const Vec3 vertices[] = {{-1.0f, 0.5f, 200.0f}, {3.0f, -0.25f, 0.0f}};
    const Face faces[] = {{0, 1, 1}};
    EXPECT_EQ(format_asc_object(vertices, faces),
              "Ambient light color: Red=0.3 Green=0.3 Blue=0.3\r\n"
              "Named Object: \"Object01\"\r\n"
              "Tri-mesh, Vertices:  2 Faces:  1 \r\n"
              "Vertex list: \r\n"
              "Vertex  0:  X: -1.0 Y:  0.5 Z:  200.0\r\n"
              "Vertex  1:  X:  3.0 Y: -0.25 Z:  0.0\r\n"
              "Face list: \r\n"
              "Face 0:    A: 0  B:  1 C: 1  AB:1 BC:1 CA:1  \r\n"
              "Material:\"r0g0b255a255\"\r\n");
}

TEST(AscWriter, ZeroFacesStillWritesTheFaceListHeading) {
    const Vec3 vertices[] = {{1, 2, 3}};
    std::string text = format_asc_object(vertices, {});
    EXPECT_TRUE(text.ends_with("Z:  3.0\r\nFace list: \r\n"));
}

TEST(AscWriter, ReadsBackToTheSameObject) {
    Mesh mesh = tetrahedron();
    // 1e-7 lies below the sixth fraction digit, so it is written as 0.000000 and comes back as 0.
    mesh.vertices[1] = {-0.125f, 1e-7f, -1234.5f};
    mesh.vertices[2] = {0.3f, -2.0f / 3.0f, 98765.4321f};
    Scene scene;
    set_scene_object(scene, mesh);
    TempDir dir;
    const std::string path = dir.path() + "/object.asc";
    ASSERT_TRUE(write_asc_object(scene, path));
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(read_whole_file(path, bytes));
    ObjectCounts counts;
    ASSERT_TRUE(count_asc_object(bytes, counts));
    ASSERT_EQ(counts.vertex_count, 4);
    ASSERT_EQ(counts.face_count, 4);
    Mesh back{std::vector<Vec3>(4), std::vector<Face>(4)};
    ASSERT_TRUE(read_asc_object(bytes, back.vertices, back.faces, counts));
    for (size_t j = 0; j < 4; ++j) EXPECT_TRUE(back.faces[j] == mesh.faces[j]);
    // six truncated digits: values with short decimals come back exactly
    EXPECT_TRUE((back.vertices[1] == Vec3{-0.125f, 0.0f, -1234.5f}));
    // Truncation loses less than 1e-6: -2/3 is written as -0.666666, about 0.0000007 off.
    EXPECT_NEAR(back.vertices[2].x, 0.3f, 1e-6f);
    EXPECT_NEAR(back.vertices[2].y, -2.0f / 3.0f, 1e-6f);
    // Floats near 98765 are 1/128, about 0.0078, apart, so this tolerance allows a single step.
    EXPECT_NEAR(back.vertices[2].z, 98765.4321f, 1e-2f);
}
