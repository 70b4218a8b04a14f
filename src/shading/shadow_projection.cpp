#include "shading/shadow_projection.h"

#include <cmath>

#include "core/simd.h"
#include "core/vec3_lanes.h"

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

namespace {

// std::nearbyint lane by lane: below 2^23 the round trip through i32 rounds
// to nearest, ties to even; larger values and NaN are whole already.
F32x4 round_whole4(F32x4 v) {
    const F32x4 magnitude = as_float4(as_int4(v) & splat4(0x7FFFFFFF));
    return as_float4(
        select4(less4(magnitude, splat4(8388608.0f)), as_int4(to_float4(round4(v))), as_int4(v)));
}

// round_saturate_i16 of the whole numbers v lane by lane: max4 turns NaN into
// its second operand, -32768.
I32x4 saturate_i16_4(F32x4 v) {
    return round4(min4(max4(v, splat4(-32768.0f)), splat4(32767.0f)));
}

} // namespace

void shadow_points4(const Vec3* p, const Vec4& spot, const Vec4& q, const int32_t view_center[4],
                    PackedPoint* out) {
    const Lanes3 lanes = load_lanes3(p);
    const F32x4 px = lanes.x, py = lanes.y, pz = lanes.z;
    const F32x4 dx = px - splat4(spot.v[0]), dy = py - splat4(spot.v[1]),
                dz = pz - splat4(spot.v[2]);
    const F32x4 r = rsqrt_fast4(dx * dx + dy * dy + dz * dz);
    const F32x4 l0 = dx * r, l1 = dy * r, l2 = dz * r;
    const F32x4 q0 = splat4(q.v[0]), q1 = splat4(q.v[1]), q2 = splat4(q.v[2]), q3 = splat4(q.v[3]);
    // the first two columns of build_shadow_matrix: s = q . (l, 1), whose last
    // product q3 x 1 is q3, on the diagonal
    const F32x4 s = q0 * l0 + q1 * l1 + q2 * l2 + q3;
    const F32x4 x = px * (q0 * l0 + s) + py * (q1 * l0) + pz * (q2 * l0) + q3 * l0;
    const F32x4 y = px * (q0 * l1) + py * (q1 * l1 + s) + pz * (q2 * l1) + q3 * l1;
    const I32x4 sx = saturate_i16_4(round_whole4(x) + splat4(float(view_center[0])));
    const I32x4 sy = saturate_i16_4(round_whole4(y) + splat4(float(view_center[1])));
    alignas(16) uint32_t bits[4];
    store4(bits, shift_left4(sx, 16) | (sy & splat4(0xFFFF)));
    for (int i = 0; i < 4; ++i) out[i] = PackedPoint(bits[i]);
}
