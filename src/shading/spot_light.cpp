#include "shading/spot_light.h"

#include <algorithm>
#include <cmath>

#include "core/simd.h"

GouraudVertex spot_light_vertex(const Vec3& p, const Vec3& n, const Vec4& spot,
                                const LightSource& light, int16_t depth) {
    const float lx = spot.v[0] - p.x, ly = spot.v[1] - p.y, lz = spot.v[2] - p.z;
    const float r = rsqrt_fast(lx * lx + ly * ly + lz * lz);
    const float d = std::max(0.0f, n.x * (lx * r) + n.y * (ly * r) + n.z * (lz * r));
    float highlight = d; // d^32 by five squarings
    for (int i = 0; i < 5; ++i) highlight *= highlight;
    int16_t c[3];
    for (int k = 0; k < 3; ++k) {
        const float value = highlight * float(light.specular[k]) + float(light.diffuse[k]) +
                            d * float(light.ambient[k]);
        c[k] = int16_t(std::nearbyint(std::min(value, 255.0f)));
    }
    return {c[2], c[0], c[1], depth};
}

namespace {

// The x, y and z of four vectors, one lane each.
struct Lanes3 {
    F32x4 x, y, z;
};
Lanes3 lanes_of(const Vec3* v) {
    return {set4(v[0].x, v[1].x, v[2].x, v[3].x), set4(v[0].y, v[1].y, v[2].y, v[3].y),
            set4(v[0].z, v[1].z, v[2].z, v[3].z)};
}

} // namespace

void spot_light_vertices4(const Vec3* p, const Vec3* n, const Vec4& spot, const LightSource& light,
                          const int16_t* depth, GouraudVertex* out) {
    const Lanes3 position = lanes_of(p), normal = lanes_of(n);
    const F32x4 lx = splat4(spot.v[0]) - position.x, ly = splat4(spot.v[1]) - position.y,
                lz = splat4(spot.v[2]) - position.z;
    const F32x4 r = rsqrt_fast4(lx * lx + ly * ly + lz * lz);
    // max4 gives its second operand for NaN, as std::max(0, NaN) gives 0
    const F32x4 d =
        max4(normal.x * (lx * r) + normal.y * (ly * r) + normal.z * (lz * r), splat4(0.0f));
    F32x4 highlight = d;
    for (int i = 0; i < 5; ++i) highlight = highlight * highlight;
    I32x4 c[3];
    for (int k = 0; k < 3; ++k) {
        const F32x4 value = highlight * splat4(float(light.specular[k])) +
                            splat4(float(light.diffuse[k])) + d * splat4(float(light.ambient[k]));
        // min4 keeps a NaN second operand, as std::min(NaN, 255) does
        c[k] = round4(min4(splat4(255.0f), value));
    }
    for (int i = 0; i < 4; ++i)
        out[i] = {int16_t(lane(c[2], i)), int16_t(lane(c[0], i)), int16_t(lane(c[1], i)), depth[i]};
}
