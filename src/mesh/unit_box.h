#pragma once
// Centring and scaling a point set into the unit box.

#include "core/mesh_types.h"

// Rewrites points[0..count) in place so that their bounding box is centred on
// the origin and its longest side runs from about -1 to 1: each point p becomes
// (p - centre) x r, with centre the middle of the box and r the (exact)
// reciprocal of the largest half-extent. count 0 does nothing. Points that all
// coincide (no extent to scale by) all move to the origin.
void normalize_to_unit_box(Vec3* points, int count);
