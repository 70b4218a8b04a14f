#pragma once
// Four Vec3 turned into lanes: the x, y and z of each in lane k.

#include "core/mesh_types.h"
#include "core/simd.h"

struct Lanes3 {
    F32x4 x, y, z;
};

// The lanes of p[0..3]; inlined, as out of line its three vectors come back
// through memory (a sixth of a frame of mode 2 on the 1M sphere, one worker).
[[gnu::always_inline]] inline Lanes3 load_lanes3(const Vec3* p) {
    F32x4 a = set4(p[0].x, p[0].y, p[0].z, 0.0f), b = set4(p[1].x, p[1].y, p[1].z, 0.0f),
          c = set4(p[2].x, p[2].y, p[2].z, 0.0f), d = set4(p[3].x, p[3].y, p[3].z, 0.0f);
    transpose4(a, b, c, d);
    return {a, b, c};
}
