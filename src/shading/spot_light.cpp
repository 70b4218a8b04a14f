/*
 * Lights one vertex in scalar floats; the four-lane form in the header follows the same order of
 * operations so that both give the same colours.
 */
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
        // Of specular 200, diffuse 30 and ambient 100, d = 1 gives 330, limited to 255, while d =
        // 0.5 gives 80.
        c[k] = int16_t(std::nearbyint(std::min(value, 255.0f)));
    }
    return {c[2], c[0], c[1], depth};
}
