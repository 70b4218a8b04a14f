/*
 * Two passes over the points: the first finds the bounding box, the second moves and scales every
 * point by values fixed before any point is rewritten.
 */
#include "mesh/unit_box.h"

#include <algorithm>

#include "core/simd.h"

void normalize_to_unit_box(Vec3* points, int count) {
    if (count <= 0) return;
    Vec3 lo = points[0];
    Vec3 hi = points[0];
    for (int i = 1; i < count; ++i) {
        const Vec3& p = points[i];
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    const Vec3 half = {(hi.x - lo.x) / 2.0f, (hi.y - lo.y) / 2.0f, (hi.z - lo.z) / 2.0f};
    const Vec3 centre = {hi.x - half.x, hi.y - half.y, hi.z - half.z};
    // One factor for all three axes keeps the proportions: half extents 2, 1, 1 give r = 0.5 and
    // sides 2, 1, 1.
    const float s = std::max(half.x, std::max(half.y, half.z));
    // a single point (s = 0) has no extent: it is only centred, never scaled by
    // an infinite reciprocal
    const float r = s > 0.0f ? rcp_fast(s) : 1.0f;
    for (int i = 0; i < count; ++i) {
        Vec3& p = points[i];
        p = {(p.x - centre.x) * r, (p.y - centre.y) * r, (p.z - centre.z) * r};
    }
}
