/*
 * Feeds ASC text from memory to the reader's two passes: count_asc_object finds the sizes, then
 * read_asc_object fills arrays of those sizes. Valid text goes through read_mesh, which runs both
 * passes and expects them to agree. The rejection and truncation tests call the passes directly,
 * because there the refusal itself, the untouched counts or the exact buffer size is what matters.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "io/asc_reader.h"
#include "io_test_util.h"

namespace {

// The way other programs write a cube: 8 vertices, 12 faces, edge flags,
// material and smoothing lines.
std::string cube_text() {
    std::string text = "Ambient light color: Red=0.3 Green=0.3 Blue=0.3\r\n"
                       "Named object: \"Box01\"\r\n"
                       "Tri-mesh, Vertices: 8     Faces: 12\r\n"
                       "Vertex list:\r\n";
    // Bits 0, 1 and 2 of the index choose the sign of x, y and z: corner 6 is binary 110, so it is
    // (-1, 1, 1), the value the cube test expects.
    const char* corners[8] = {"X:-1.0 Y:-1.0 Z:-1.0", "X:1.0 Y:-1.0 Z:-1.0", "X:-1.0 Y:1.0 Z:-1.0",
                              "X:1.0 Y:1.0 Z:-1.0",   "X:-1.0 Y:-1.0 Z:1.0", "X:1.0 Y:-1.0 Z:1.0",
                              "X:-1.0 Y:1.0 Z:1.0",   "X:1.0 Y:1.0 Z:1.0"};
    for (int i = 0; i < 8; ++i)
        text += "Vertex " + std::to_string(i) + ": " + corners[i] + "  U:0.5 V:0.25\r\n";
    text += "Face list:\r\n";
    const int faces[12][3] = {{0, 2, 3}, {3, 1, 0}, {4, 5, 7}, {7, 6, 4}, {0, 1, 5}, {5, 4, 0},
                              {1, 3, 7}, {7, 5, 1}, {3, 2, 6}, {6, 7, 3}, {2, 0, 4}, {4, 6, 2}};
    for (int j = 0; j < 12; ++j) {
        text += "Face " + std::to_string(j) + ":    A:" + std::to_string(faces[j][0]) +
                " B:" + std::to_string(faces[j][1]) + " C:" + std::to_string(faces[j][2]) +
                " AB:1 BC:1 CA:0\r\nMaterial:\"r255g255b255a0\"\r\nSmoothing:  1\r\n";
    }
    return text;
}

bool read_mesh(const std::string& text, Mesh& mesh) {
    // False means that the count pass refused the text; a disagreement in the read pass is
    // reported as a test failure instead.
    return read_mesh_with(bytes_of(text), mesh, count_asc_object, read_asc_object);
}

// One vertex whose x is the given text, and no faces.
std::string one_vertex(const std::string& x) {
    // The face list heading is present even with zero faces, because a text without it is
    // rejected. Lines end in a bare newline here, while the cube uses carriage returns as well.
    return "Tri-mesh, Vertices: 1 Faces: 0\nVertex list:\nVertex 0: X:" + x +
           " Y:2 Z:3\nFace list:\n";
}

} // namespace

TEST(AscReader, ReadsCubeOfEightVerticesAndTwelveFaces) {
    Mesh mesh;
    ASSERT_TRUE(read_mesh(cube_text(), mesh));
    ASSERT_EQ(mesh.vertices.size(), 8u);
    ASSERT_EQ(mesh.faces.size(), 12u);
    EXPECT_TRUE((mesh.vertices[6] == Vec3{-1, 1, 1}));
    EXPECT_TRUE((mesh.faces[0] == Face{0, 2, 3}));
    EXPECT_TRUE((mesh.faces[11] == Face{4, 6, 2}));
}

TEST(AscReader, CoordinateRules) {
    struct Case {
        const char* text;
        float value;
    } cases[] = {
        {"-.5", -0.5f},
        {"3", 3.0f},
        {"1.23456789", 1.2345678f}, // later fraction digits ignored, not rounded
        {"1.5e-3", 1.5f},           // no exponent
        {"-0", -0.0f},
        {"  +7.25", 7.25f},          // "+" is not part of a number
        {"12345678.5", 12345678.0f}, // one rounding to f32 (ties to even)
    };
    for (const Case& c : cases) {
        Mesh mesh;
        ASSERT_TRUE(read_mesh(one_vertex(c.text), mesh)) << c.text;
        // The comparison is exact, so the digit and rounding rules are pinned to the bit. Near
        // 12345678 neighbouring floats are 1 apart, which makes 12345678.5 a tie that goes to the
        // even 12345678.
        EXPECT_EQ(mesh.vertices[0].x, c.value) << c.text;
        // -0.0 and 0.0 compare equal, so the sign needs its own check.
        EXPECT_EQ(std::signbit(mesh.vertices[0].x), std::signbit(c.value)) << c.text;
        // Y must still be 2: what is left of the x text, such as "e-3" after 1.5, must not be
        // taken for the next coordinate.
        EXPECT_EQ(mesh.vertices[0].y, 2.0f) << c.text;
    }
}

TEST(AscReader, FaceIndicesSkipTwoCharactersAfterEach) {
    Mesh mesh;
    // The face is labelled 3 but is the only one and lands at index 0, so faces are stored by
    // order and not by label.
    ASSERT_TRUE(read_mesh("Vertices: 3 Faces: 1\nVertex list:\n"
                          "Vertex 0: X: 0 Y: 0 Z: 0\nVertex 1: X: 1 Y: 0 Z: 0\n"
                          "Vertex 2: X: 0 Y: 1 Z: 0\nFace list:\n"
                          "Face 3: A:0 B:1 C:2 AB:1 BC:1 CA:1\n",
                          mesh));
    EXPECT_TRUE((mesh.faces[0] == Face{0, 1, 2}));
    // the two characters after A's digits are not examined: "0 7 B:1" gives B = 1
    ASSERT_TRUE(read_mesh(
        "Vertices: 8 Faces: 1\nVertex list:\n" +
            [] {
                std::string v;
                for (int i = 0; i < 8; ++i) v += "Vertex: X: 1 Y: 2 Z: 3\n";
                return v;
            }() +
            "Face list:\nFace 0: A:0 7 B:1 C:2\n",
        mesh));
    EXPECT_TRUE((mesh.faces[0] == Face{0, 1, 2}));
}

TEST(AscReader, WithoutVertexListHeadingFirstVertexLineIsTheHeading) {
    Mesh mesh;
    ASSERT_TRUE(read_mesh("Vertices: 1 Faces: 0\n"
                          "Vertex 0: X: 5 Y: 5 Z: 5\n"
                          "Vertex 1: X: 7 Y: 8 Z: 9\n"
                          "Face list:\n",
                          mesh));
    // One vertex is announced, and the line with 5, 5, 5 is used up as the heading, so the second
    // line supplies it.
    EXPECT_TRUE((mesh.vertices[0] == Vec3{7, 8, 9}));
}

TEST(AscReader, ReadsOnlyTheFirstObject) {
    Mesh mesh;
    // The second object announces one vertex and has no lists, so reading on into it would fail or
    // change the count of 8.
    ASSERT_TRUE(read_mesh(
        cube_text() + "Named object: \"Box02\"\r\nTri-mesh, Vertices: 1 Faces: 0\r\n", mesh));
    EXPECT_EQ(mesh.vertices.size(), 8u);
}

TEST(AscReader, RejectsFilesThatAreNotObjects) {
    const std::string cube = cube_text();
    struct Case {
        const char* name;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"no Vertices keyword",
         "Tri-mesh, vertices: 1 Faces: 0\nVertex list:\nVertex X:1 Y:2 Z:3\n"},
        {"fewer vertices than announced",
         "Vertices: 2 Faces: 0\nVertex list:\nVertex X:1 Y:2 Z:3\nFace list:\n"},
        {"fewer faces than announced", "Vertices: 1 Faces: 2\nVertex list:\nVertex X:1 Y:2 "
                                       "Z:3\nFace list:\nFace 0: A:0 B:0 C:0\n"},
        {"no face list heading", "Vertices: 1 Faces: 0\nVertex list:\nVertex X:1 Y:2 Z:3\n"},
        {"face index not below the vertex count", "Vertices: 1 Faces: 1\nVertex list:\nVertex X:1 "
                                                  "Y:2 Z:3\nFace list:\nFace 0: A:0 B:1 C:0\n"},
        {"coordinate too large for f32", one_vertex(std::string(50, '9'))},
        {"huge counts in a tiny file", "Vertices: 999999999 Faces: 999999999\nVertex list:\n"},
        {"vertex without a number", "Vertices: 1 Faces: 0\nVertex list:\nVertex X:1 Y:2 Z:\n"},
    };
    for (const Case& c : cases) {
        // The -1 values show that a refused count leaves the caller's counts as they were.
        ObjectCounts counts{-1, -1};
        EXPECT_FALSE(count_asc_object(bytes_of(c.text), counts)) << c.name;
        EXPECT_EQ(counts.vertex_count, -1) << c.name;
        Vec3 v[4];
        Face f[4];
        // The read pass must refuse the text by itself, without relying on an earlier count. With
        // room for only four vertices and four faces, the huge announced counts must be turned
        // down before anything is stored.
        EXPECT_FALSE(read_asc_object(bytes_of(c.text), v, f, counts)) << c.name;
    }
}

TEST(AscReader, RefusesDestinationsSmallerThanTheCounts) {
    std::vector<uint8_t> bytes = bytes_of(cube_text());
    // One vertex short of the cube's 8, while the faces have exactly the room they need, so only
    // the vertex span can cause the refusal.
    std::vector<Vec3> vertices(7);
    std::vector<Face> faces(12);
    ObjectCounts counts;
    EXPECT_FALSE(read_asc_object(bytes, vertices, faces, counts));
}

// Every prefix of a valid file, each in an allocation of exactly its size so
// that the address sanitizer sees any read past it.
TEST(AscReader, EveryTruncationIsSafe) {
    const std::string text = cube_text();
    for (size_t n = 0; n < text.size(); ++n) {
        std::vector<uint8_t> prefix(text.begin(), text.begin() + long(n));
        ObjectCounts counts;
        // Cuts that lose needed data are refused here. A cut in the lines after the last face's
        // indices can still be accepted, and then the counts must be complete and the read pass
        // must succeed.
        if (!count_asc_object(prefix, counts)) continue;
        EXPECT_EQ(counts.vertex_count, 8) << n;
        std::vector<Vec3> vertices(8);
        std::vector<Face> faces(12);
        EXPECT_TRUE(read_asc_object(prefix, vertices, faces, counts)) << n;
    }
}
