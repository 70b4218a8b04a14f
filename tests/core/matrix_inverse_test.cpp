/*
 * Inverts a general 3 x 3 matrix, checks it by multiplying back, and covers the refusal of
 * matrices that have no usable determinant.
 */
#include "core/matrix_inverse.h"

#include <cstring>

#include <gtest/gtest.h>

#include "core/vector_ops.h"

TEST(MatrixInverse, TimesTheMatrixGivesTheIdentity) {
    float m[3][3];
    build_rotation_matrix(20, 30, 5, 3.14159265358979f / 128.0f, m);
    scale_matrix(m, 123.0f);
    m[2][0] += 7.0f; // no longer a scaled rotation
    float inverse[3][3];
    ASSERT_TRUE(invert_matrix3(m, inverse));
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            float sum = 0.0f;
            for (int k = 0; k < 3; ++k) sum += m[r][k] * inverse[k][c];
            EXPECT_NEAR(sum, r == c ? 1.0f : 0.0f, 1e-6f) << r << c;
        }
    }
    // in place
    ASSERT_TRUE(invert_matrix3(m, m));
    // Bit for bit the same, so the inversion must not read an input element after overwriting it.
    EXPECT_EQ(std::memcmp(m, inverse, sizeof(m)), 0);
}

TEST(MatrixInverse, ZeroOrNonFiniteDeterminantLeavesTheOutput) {
    const float zero_row[3][3] = {{1, 2, 3}, {0, 0, 0}, {4, 5, 6}};
    // Each element is finite, but the determinant, 1e90, overflows a float to infinity.
    const float infinite[3][3] = {{1e30f, 0, 0}, {0, 1e30f, 0}, {0, 0, 1e30f}};
    for (const auto* m : {zero_row, infinite}) {
        float out[3][3] = {{9, 9, 9}, {9, 9, 9}, {9, 9, 9}};
        EXPECT_FALSE(invert_matrix3(m, out));
        EXPECT_EQ(out[1][1], 9.0f);
    }
}
