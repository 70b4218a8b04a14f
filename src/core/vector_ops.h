#pragma once
// Vector helpers of the frame pipeline and the mesh operations: word fills,
// 3-vector arithmetic, the rotation matrix and the array transforms.

#include <cstddef>
#include <cstdint>

#include "core/scene.h"

// Stores `value` into words[0..count). count 0 is allowed.
void fill_words(uint32_t* words, uint32_t value, size_t count);

inline Vec3 operator-(Vec3 b, Vec3 a) {
    return {b.x - a.x, b.y - a.y, b.z - a.z};
}
inline Vec3 operator+(Vec3 a, Vec3 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline Vec3 operator*(Vec3 a, float s) {
    return {a.x * s, a.y * s, a.z * s};
}
inline Vec3 cross(Vec3 u, Vec3 v) {
    return {u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
}
inline float dot(Vec3 a, Vec3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// v times the exact reciprocal square root of its squared length. A zero
// vector gives NaN lanes; callers that may meet one use unit_or_default.
Vec3 normalize_fast(Vec3 v);

// All four lanes of v times the exact reciprocal square root of their
// squared length, in place.
void normalize_fast4(Vec4& v);

// normalize_fast(v), except that a vector with no usable direction (zero,
// infinite or NaN length) gives `fallback`.
Vec3 unit_or_default(Vec3 v, Vec3 fallback);

// The rotation of the three counters (each times `step` radians):
//   r0 = (cY cZ, cY sZ, -sY)
//   r1 = (sX sY cZ - cX sZ, sX sY sZ + cX cZ, sX cY)
//   r2 = (cX sY cZ + sX sZ, cX sY sZ - sX cZ, cX cY)
void build_rotation_matrix(int32_t angle_x, int32_t angle_y, int32_t angle_z, float step,
                           float matrix[3][3]);

// Multiplies the nine entries by s, in place.
void scale_matrix(float matrix[3][3], float s);

// out[i] = x r0 + y r1 + z r2 for each in[i] = (x, y, z), with the rows r0..r2
// of the matrix (row vectors). Writes exactly count elements of 12 bytes, so
// neighbouring ranges may be transformed at once. in == out is allowed.
void transform_points(const Vec3* in, Vec3* out, size_t count, const float matrix[3][3]);
