/*
 * Rounds view positions to packed screen points, with x and y held to the i16 range, either one at
 * a time with a depth or four at once without.
 */
#include "pipeline/screen_vertex.h"

#include "core/simd.h"

ScreenVertex screen_vertex(Vec3 p) {
    const F32x4 position = set4(p.x, p.y, p.z, 0.0f);
    // saturate before converting: the bounds come second, so NaN gives -32768
    const F32x4 held = min4(max4(position, splat4(-32768.0f)), splat4(32767.0f));
    const I32x4 xy = round4(held);
    // Depth comes from the unheld position and keeps its low 16 bits, so it wraps: 40000 becomes
    // -25536.
    const I32x4 z = round4(position);
    return {pack_point(int16_t(lane(xy, 0)), int16_t(lane(xy, 1))),
            int16_t(uint16_t(uint32_t(lane(z, 2))))};
}

void screen_points4(const Vec3* p, PackedPoint* out) {
    alignas(16) uint32_t bits[4];
    store4(bits, screen_point_lanes4(set4(p[0].x, p[1].x, p[2].x, p[3].x),
                                     set4(p[0].y, p[1].y, p[2].y, p[3].y)));
    for (int k = 0; k < 4; ++k) out[k] = PackedPoint(bits[k]);
}
