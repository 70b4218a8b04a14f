#include "shading/shade_lookup.h"

#include "core/simd.h"

MapPosition map_position(Vec3 n) {
    const F32x4 scaled = set4(n.x, n.y, 0.0f, 0.0f) * splat4(255.0f) + splat4(255.0f);
    // a NaN lane becomes 0 at the first bound (the bound is the second operand)
    const F32x4 held = min4(max4(scaled, splat4(0.0f)), splat4(511.0f));
    const I32x4 rounded = round4(held);
    return {lane(rounded, 0), lane(rounded, 1)};
}
