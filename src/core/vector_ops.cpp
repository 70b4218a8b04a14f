/*
 * Fills word arrays and does the vector and matrix arithmetic that puts points into view.
 * build_rotation_matrix makes the rows, scale_matrix may resize them, and transform_points applies
 * them to an array. The functions keep no state and write only through their arguments.
 */
#include "core/vector_ops.h"

#include <algorithm>
#include <cmath>

#include "core/simd.h"

#if defined(__SANITIZE_ADDRESS__)
#define LUMENORA_STRING_STORES 0 // the sanitizer checks the stores of the loop
#elif defined(__has_feature)
#define LUMENORA_STRING_STORES !__has_feature(address_sanitizer)
#else
#define LUMENORA_STRING_STORES 1
#endif

void fill_words(uint32_t* words, uint32_t value, size_t count) {
#if LUMENORA_STRING_STORES
    // runs from this many words on go to the processor's string store, which
    // fills them faster than vector stores (the 1520 x 980 picture and depth
    // clears of one worker about 0.3 -> 0.2 ms)
    constexpr size_t kStringStoreWords = 1024;
    if (count >= kStringStoreWords) {
        // The instruction advances the pointer and counts down to zero, hence the read-write
        // operands; the memory clobber tells the compiler that the words changed.
        asm volatile("rep stosl" : "+D"(words), "+c"(count) : "a"(value) : "memory");
        return;
    }
#endif
    const I32x4 v = splat4(int32_t(value));
    size_t i = 0;
    for (; i + 16 <= count; i += 16) {
        store4(words + i, v);
        store4(words + i + 4, v);
        store4(words + i + 8, v);
        store4(words + i + 12, v);
    }
    // The words left after the blocks of 16: for count 20, the last four.
    for (; i < count; ++i) words[i] = value;
}

Vec3 normalize_fast(Vec3 v) {
    return v * rsqrt_fast(dot(v, v));
}

Vec3 unit_or_default(Vec3 v, Vec3 fallback) {
    const float length2 = dot(v, v);
    // Written as a negated range so that NaN, which fails both comparisons, also takes the
    // fallback. The squared length is what is tested, so a very long finite vector that overflows
    // it does too.
    if (!(length2 > 0.0f && length2 < INFINITY)) return fallback;
    return v * rsqrt_fast(length2);
}

void build_rotation_matrix(int32_t angle_x, int32_t angle_y, int32_t angle_z, float step,
                           float m[3][3]) {
    const float tx = float(angle_x) * step;
    const float ty = float(angle_y) * step;
    const float tz = float(angle_z) * step;
    const float sx = std::sin(tx), cx = std::cos(tx);
    const float sy = std::sin(ty), cy = std::cos(ty);
    const float sz = std::sin(tz), cz = std::cos(tz);
    // For a row vector this turns about x first, then y, then z.
    m[0][0] = cy * cz;
    m[0][1] = cy * sz;
    m[0][2] = -sy;
    m[1][0] = sx * sy * cz - cx * sz;
    m[1][1] = sx * sy * sz + cx * cz;
    m[1][2] = sx * cy;
    m[2][0] = cx * sy * cz + sx * sz;
    m[2][1] = cx * sy * sz - sx * cz;
    m[2][2] = cx * cy;
}

void scale_matrix(float m[3][3], float s) {
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) m[r][c] *= s;
    }
}

void transform_points(const Vec3* in, Vec3* out, size_t count, const float m[3][3]) {
    const F32x4 r0 = set4(m[0][0], m[0][1], m[0][2], 0.0f);
    const F32x4 r1 = set4(m[1][0], m[1][1], m[1][2], 0.0f);
    const F32x4 r2 = set4(m[2][0], m[2][1], m[2][2], 0.0f);
    for (size_t i = 0; i < count; ++i) {
        const Vec3 p = in[i];
        const F32x4 q = splat4(p.x) * r0 + splat4(p.y) * r1 + splat4(p.z) * r2;
        // q is complete before anything is stored, which is what lets in and out be the same
        // array.
        store3(&out[i].x, q);
    }
}

void normalize_fast4(Vec4& v) {
    const float length_squared =
        v.v[0] * v.v[0] + v.v[1] * v.v[1] + v.v[2] * v.v[2] + v.v[3] * v.v[3];
    const float scale = rsqrt_fast(length_squared);
    for (float& lane : v.v) lane *= scale;
}
