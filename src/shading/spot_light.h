#pragma once
// Vertex colours of the object in the shadow mode, lit by the spot light.

#include <cstdint>

#include "core/raster_types.h"
#include "core/scene.h"
#include "core/vec3_lanes.h"

// The colour of a vertex at view position p (view_center added) with view
// normal n: L = (spot - p) normalised with the reciprocal square root,
// d = max(0, n . L) and, per component k of `light`,
// c_k = d^32 x specular_k + diffuse_k + d x ambient_k, limited to at most 255
// and rounded to nearest. c0, c1, c2 become green, red and blue; `depth` is
// passed through.
GouraudVertex spot_light_vertex(const Vec3& p, const Vec3& n, const Vec4& spot,
                                const LightSource& light, int16_t depth);

// The spot light's position and the light's three components in every
// lane, made once for many groups of four vertices.
struct SpotLightLanes {
    F32x4 spot[3];
    F32x4 specular[3], diffuse[3], ambient[3];
};
inline SpotLightLanes spot_light_lanes(const Vec4& spot, const LightSource& light) {
    SpotLightLanes s;
    for (int k = 0; k < 3; ++k) {
        s.spot[k] = splat4(spot.v[k]);
        s.specular[k] = splat4(float(light.specular[k]));
        s.diffuse[k] = splat4(float(light.diffuse[k]));
        s.ambient[k] = splat4(float(light.ambient[k]));
    }
    return s;
}

// spot_light_vertex's c0, c1 and c2 of four vertices, lane k from lane k of
// the positions p and normals n, lane by lane the same operations; each
// value's low 16 bits are those of the one-vertex form.
[[gnu::always_inline]] inline void spot_light_colours4(const Lanes3& p, const Lanes3& n,
                                                       const SpotLightLanes& light, I32x4 c[3]) {
    const F32x4 lx = light.spot[0] - p.x, ly = light.spot[1] - p.y, lz = light.spot[2] - p.z;
    const F32x4 r = rsqrt_fast4(lx * lx + ly * ly + lz * lz);
    // max4 gives its second operand for NaN, as std::max(0, NaN) gives 0
    const F32x4 d = max4(n.x * (lx * r) + n.y * (ly * r) + n.z * (lz * r), splat4(0.0f));
    const F32x4 d2 = d * d, d4 = d2 * d2, d8 = d4 * d4, d16 = d8 * d8, d32 = d16 * d16;
#pragma GCC unroll 3
    for (int k = 0; k < 3; ++k) {
        const F32x4 value = d32 * light.specular[k] + light.diffuse[k] + d * light.ambient[k];
        // min4 keeps a NaN second operand, as std::min(NaN, 255) does
        c[k] = round4(min4(splat4(255.0f), value));
    }
}
