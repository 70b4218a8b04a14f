// The lane routines of vector_ops against plain loops on random input.

#include <cstring>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "core/vector_ops.h"

TEST(VectorOps, FillWordsWritesExactlyCountWordsForEveryLengthAndOffset) {
    // every short length, and long ones on both sides of where the string
    // store takes over
    std::vector<size_t> counts;
    // Starts at 0, so an empty fill has to leave the whole buffer at 7.
    for (size_t count = 0; count < 76; ++count) counts.push_back(count);
    for (size_t count = 1000; count < 1050; ++count) counts.push_back(count);
    counts.push_back(5000);
    // The longest fill ends at word 3 + 5000 = 5003, so at least two words behind it stay to show
    // an overrun.
    std::vector<uint32_t> words(5005);
    // The start shifts by 0, 4, 8 and 12 bytes, so every word position relative to a 16-byte
    // boundary occurs.
    for (size_t offset = 0; offset < 4; ++offset) {
        for (size_t count : counts) {
            std::fill(words.begin(), words.end(), 7u);
            fill_words(words.data() + offset, 0xDEADBEEFu, count);
            for (size_t i = 0; i < words.size(); ++i) {
                const bool inside = i >= offset && i < offset + count;
                ASSERT_EQ(words[i], inside ? 0xDEADBEEFu : 7u) << offset << " " << count;
            }
        }
    }
}

TEST(VectorOps, TransformPointsGivesTheBitsOfTheRowSumsInOrder) {
    std::mt19937 random(77);
    std::uniform_real_distribution<float> value(-1000.0f, 1000.0f);
    float m[3][3];
    for (auto& row : m)
        for (float& x : row) x = value(random);
    // 1001 is 4 * 250 + 1, so steps of four points leave one over. The extra point in out is a
    // sentinel.
    std::vector<Vec3> in(1001), out(1002, Vec3{5, 5, 5});
    for (Vec3& p : in) p = {value(random), value(random), value(random)};
    transform_points(in.data(), out.data(), in.size(), m);
    for (size_t i = 0; i < in.size(); ++i) {
        const Vec3 p = in[i];
        // The sums run left to right, x then y then z. Float addition is not associative, so
        // another order can change the last bit and fail the memcmp.
        const Vec3 expected = {p.x * m[0][0] + p.y * m[1][0] + p.z * m[2][0],
                               p.x * m[0][1] + p.y * m[1][1] + p.z * m[2][1],
                               p.x * m[0][2] + p.y * m[1][2] + p.z * m[2][2]};
        ASSERT_EQ(std::memcmp(&out[i], &expected, sizeof expected), 0) << i;
    }
    EXPECT_EQ(out.back().x, 5.0f); // nothing past count
    // in place
    std::vector<Vec3> same = in;
    // With source and destination the same, a point must be read in full before its result is
    // stored.
    transform_points(same.data(), same.data(), same.size(), m);
    EXPECT_EQ(std::memcmp(same.data(), out.data(), sizeof(Vec3) * in.size()), 0);
}
