#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "io/io_test_util.h"
#include "io/little_endian.h"
#include "io/mesh_reply.h"
#include "io/position_join.h"

namespace {

std::vector<uint8_t> tetrahedron_reply() {
    const Mesh mesh = tetrahedron();
    return encode_mesh_reply(mesh.vertices, mesh.faces);
}

void put_u32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
    for (int k = 0; k < 4; ++k) bytes[at + size_t(k)] = uint8_t(value >> (8 * k));
}

} // namespace

TEST(MeshReply, ReadsBackWhatWasEncoded) {
    const std::vector<uint8_t> reply = tetrahedron_reply();
    Mesh mesh;
    ASSERT_TRUE(read_mesh_with(reply, mesh, count_mesh_reply, read_mesh_reply));
    EXPECT_EQ(mesh.vertices, tetrahedron().vertices);
    EXPECT_EQ(mesh.faces, tetrahedron().faces);
}

TEST(MeshReply, RefusesRepliesThatDoNotHoldWhatTheyAnnounce) {
    const std::vector<uint8_t> good = tetrahedron_reply();
    const size_t faces_at = 16 + 4 * 12;
    std::vector<std::vector<uint8_t>> bad;
    bad.push_back({good.begin(), good.end() - 1});  // one byte short
    bad.push_back(good), bad.back().push_back(0);   // one byte over
    bad.push_back(good), put_u32(bad.back(), 8, 5); // more vertices than sent
    bad.push_back(good), put_u32(bad.back(), 8, 0xFFFFFFFF);
    bad.push_back(good), put_u32(bad.back(), 12, 0x40000000); // 12 F overflows 32 bits
    bad.push_back(good), put_u32(bad.back(), faces_at, 4);    // index past V
    bad.push_back(good), put_u32(bad.back(), 16, 0x7FC00000); // NaN coordinate
    bad.push_back(good), put_u32(bad.back(), 20, 0x7F800000); // infinity
    bad.push_back(good), bad.back()[0] = 'X';
    bad.push_back(encode_failure_reply("no"));
    for (size_t k = 0; k < bad.size(); ++k) {
        ObjectCounts counts;
        EXPECT_FALSE(count_mesh_reply(bad[k], counts)) << k;
        std::vector<Vec3> vertices(8);
        std::vector<Face> faces(8);
        EXPECT_FALSE(read_mesh_reply(bad[k], vertices, faces, counts)) << k;
    }
}

TEST(MeshReply, ReadStopsAtDestinationsTooSmall) {
    std::vector<Vec3> vertices(3);
    std::vector<Face> faces(4);
    ObjectCounts counts;
    EXPECT_FALSE(read_mesh_reply(tetrahedron_reply(), vertices, faces, counts));
}

TEST(MeshReply, FailureRepliesCarryTheirReason) {
    std::string reason;
    ASSERT_TRUE(read_failure_reply(encode_failure_reply("bad header"), reason));
    EXPECT_EQ(reason, "bad header");
    std::vector<uint8_t> cut = encode_failure_reply("bad header");
    cut.pop_back();
    EXPECT_FALSE(read_failure_reply(cut, reason));
    EXPECT_FALSE(read_failure_reply(tetrahedron_reply(), reason));
}

TEST(PositionJoin, JoinsEqualPositionsInFirstUseOrderAndKeepsFaces) {
    MeshData mesh;
    mesh.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 0, 0}, {-0.0f, 0, 0}, {1, 1, 0}};
    mesh.faces = {{0, 1, 2}, {3, 5, 4}};
    join_identical_positions(mesh);
    const std::vector<Vec3> expected = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
    EXPECT_EQ(mesh.vertices, expected);
    EXPECT_TRUE((mesh.faces[0] == Face{0, 1, 2}));
    EXPECT_TRUE((mesh.faces[1] == Face{1, 3, 0}));
}
