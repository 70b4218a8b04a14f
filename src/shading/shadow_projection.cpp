#include "shading/shadow_projection.h"

#include <cmath>

#include "core/simd.h"

ShadowMatrix build_shadow_matrix(const Vec4& l, const Vec4& q) {
    const float l1[4] = {l.v[0], l.v[1], l.v[2], 1.0f};
    const float s = q.v[0] * l1[0] + q.v[1] * l1[1] + q.v[2] * l1[2] + q.v[3] * l1[3];
    ShadowMatrix m;
    for (int k = 0; k < 4; ++k) {
        for (int j = 0; j < 4; ++j) m.row[k].v[j] = q.v[k] * l1[j];
        m.row[k].v[k] += s;
    }
    return m;
}

Vec4 map_shadow_point(const ShadowMatrix& m, const Vec3& p) {
    const F32x4 mapped = splat4(p.x) * load4(m.row[0].v) + splat4(p.y) * load4(m.row[1].v) +
                         splat4(p.z) * load4(m.row[2].v) + load4(m.row[3].v);
    Vec4 out;
    store4(out.v, mapped);
    out.v[3] = 0.0f;
    return out;
}

PackedPoint shadow_point(const Vec3& p, const Vec4& spot, const Vec4& q,
                         const int32_t view_center[4]) {
    const float dx = p.x - spot.v[0], dy = p.y - spot.v[1], dz = p.z - spot.v[2];
    const float r = rsqrt_fast(dx * dx + dy * dy + dz * dz);
    const Vec4 l = {{dx * r, dy * r, dz * r, 0.0f}};
    const Vec4 mapped = map_shadow_point(build_shadow_matrix(l, q), p);
    // round first, then place on the screen
    const float x = std::nearbyint(mapped.v[0]) + float(view_center[0]);
    const float y = std::nearbyint(mapped.v[1]) + float(view_center[1]);
    return pack_point(round_saturate_i16(x), round_saturate_i16(y));
}
