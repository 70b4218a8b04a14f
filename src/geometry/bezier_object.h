#pragma once
// Objects made of bicubic Bezier patches: the teapot, teacup and teaspoon.

#include <cstdint>
#include <optional>

#include "core/geometry_state.h"
#include "core/scene.h"

// Start-up: copies the three constant patch sets into the state, turning
// their indices from counting from 1 into counting from 0.
void load_bezier_sets(BezierState& state);

// The merge tolerance of a Bezier build for the "set ap tol" state (0..6):
// 0.009, 0.0009 and 0.00009 for "1" to "3", no merging from "4" on.
std::optional<float> bezier_merge_tolerance(int approx_tolerance_state);

struct PatchCounts {
    int32_t vertices, faces;
};

// Appends the (nu + 1)(nv + 1) surface points of the 4 x 4 net (row-major, u
// across rows, v across columns) at u, v stepped by the reciprocals of nu and
// nv from 0 by repeated addition, as vertex j (nu + 1) + i for the j-th v and
// the i-th u; then 2 nu nv faces (k, k + nu + 1, k + 1), (k + nu + 1,
// k + nu + 2, k + 1) for k = j (nu + 1) + i, indices counting from the first
// new vertex. Advances both destinations and returns the counts.
PatchCounts tessellate_patch(const Vec3 net[16], int nu, int nv, Vec3*& vertices, Face*& faces);

// Makes `set` the current patch set and replaces the object with it: the
// set's control points are rescaled into the unit box in place, each patch is
// tessellated 8 x 8 (81 vertices and 128 faces a patch, indices raised by 81 a
// patch), coincident vertices are merged with `tolerance` when there is one
// (without normal care: the new mesh has no normals or edges yet), and the
// normals, texture coordinates (by `mapping`, the "tex. mapp." state) and the
// edge list are computed; the vertices are not rescaled again.
// merged_vertex_count becomes 0. False, with the object as it was, if the
// arrays cannot be had ("Memory fail." shown).
bool build_bezier_object(Scene& scene, BezierSetId set, std::optional<float> tolerance,
                         int mapping);
