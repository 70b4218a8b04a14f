#pragma once
// The projection of the object onto the shadow plane: a 4 x 4 matrix per
// vertex, built from the direction of the spot light to that vertex.

#include "core/raster_types.h"
#include "core/scene.h"

// Four rows of four f32; a point p maps to x row0 + y row1 + z row2 + row3.
struct ShadowMatrix {
    Vec4 row[4];
};

// From a unit direction l (fourth lane ignored) and the plane normal q
// (shadow_light_direction, fourth lane 0): with l1 = (lx, ly, lz, 1) and
// s = q . l1, row k is q[k] x l1 with s added to its diagonal entry. The
// mapped point is s p + (q . p) l: p scaled by s and pushed along the light
// ray by its signed distance from the plane through the view origin.
ShadowMatrix build_shadow_matrix(const Vec4& l, const Vec4& q);

// The first three lanes of x row0 + y row1 + z row2 + row3.
Vec4 map_shadow_point(const ShadowMatrix& m, const Vec3& p);

// The screen position of vertex p's shadow: p is its view position before
// view_center is added; the light direction is p - spot, normalised with the
// reciprocal square root. Each mapped coordinate is rounded to nearest (ties
// to even), view_center is added, and the sum is saturated to i16.
PackedPoint shadow_point(const Vec3& p, const Vec4& spot, const Vec4& q,
                         const int32_t view_center[4]);

// shadow_point of the four points p[0..3] into out[0..3], lane by lane the
// same operations: the same points as four calls.
void shadow_points4(const Vec3* p, const Vec4& spot, const Vec4& q, const int32_t view_center[4],
                    PackedPoint* out);
