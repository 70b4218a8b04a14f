#pragma once
// Vertex colours of the object in the shadow mode, lit by the spot light.

#include <cstdint>

#include "core/raster_types.h"
#include "core/scene.h"

// The colour of a vertex at view position p (view_center added) with view
// normal n: L = (spot - p) normalised with the reciprocal square root,
// d = max(0, n . L) and, per component k of `light`,
// c_k = d^32 x specular_k + diffuse_k + d x ambient_k, limited to at most 255
// and rounded to nearest. c0, c1, c2 become green, red and blue; `depth` is
// passed through.
GouraudVertex spot_light_vertex(const Vec3& p, const Vec3& n, const Vec4& spot,
                                const LightSource& light, int16_t depth);

// spot_light_vertex of the four vertices p[0..3], n[0..3] with depths
// depth[0..3] into out[0..3], lane by lane the same operations: the same bits
// as four calls.
void spot_light_vertices4(const Vec3* p, const Vec3* n, const Vec4& spot, const LightSource& light,
                          const int16_t* depth, GouraudVertex* out);
