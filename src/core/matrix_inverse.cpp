/*
 * Inverts a 3 x 3 matrix by cofactors, finishing the whole adjugate in a local before the first
 * write, so input and output may share storage.
 */
#include "core/matrix_inverse.h"

#include <cmath>

bool invert_matrix3(const float m[3][3], float inverse[3][3]) {
    // cofactors of the first row, which also give the determinant
    const float c00 = m[1][1] * m[2][2] - m[1][2] * m[2][1];
    const float c01 = m[1][2] * m[2][0] - m[1][0] * m[2][2];
    const float c02 = m[1][0] * m[2][1] - m[1][1] * m[2][0];
    const float det = m[0][0] * c00 + m[0][1] * c01 + m[0][2] * c02;
    if (det == 0.0f || !std::isfinite(det)) return false;
    // The adjugate is the transposed cofactor matrix, so c00, c01 and c02 run down its first
    // column, not along its first row.
    const float adjugate[3][3] = {
        {c00, m[0][2] * m[2][1] - m[0][1] * m[2][2], m[0][1] * m[1][2] - m[0][2] * m[1][1]},
        {c01, m[0][0] * m[2][2] - m[0][2] * m[2][0], m[0][2] * m[1][0] - m[0][0] * m[1][2]},
        {c02, m[0][1] * m[2][0] - m[0][0] * m[2][1], m[0][0] * m[1][1] - m[0][1] * m[1][0]},
    };
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) inverse[r][c] = adjugate[r][c] / det;
    return true;
}
