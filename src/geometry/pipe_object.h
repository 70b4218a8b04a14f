#pragma once
// The long pipe's tube: a square cross-section swept along the curve.

#include <cstdint>
#include <span>

#include "core/mesh_types.h"
#include "core/scene.h"

inline constexpr float kPipeRadius = 15.15f; // view pixels

struct SweepCounts {
    int32_t vertices, faces;
};

// Sweeps `rings` rings of four vertices along curve[0 .. rings + 2): ring r lies
// at curve[r], its vertex 4 r + k at `radius` from it, at k x 90 degrees about
// the tangent t1 = unit(C[r + 1] - C[r]) from the direction b = unit(t1 x t2),
// t2 = unit(C[r + 2] - C[r + 1]). Where the curve runs straight (|t1 x t2|
// below 0.001) b is the previous ring's direction made perpendicular to t1, or
// for the first ring any perpendicular; b is turned to the side of the previous
// ring's, so the tube does not twist where the curve's bend changes side. Faces
// join ring r to r + 1 for r = 0 .. rings - 3, eight a ring pair, all wound
// outward; the last ring is used by none. Writes 4 rings vertices and
// 8 (rings - 2) faces (none below 3 rings) and returns both counts.
SweepCounts sweep_pipe(std::span<const Vec3> curve, int32_t rings, float radius, Vec3* vertices,
                       Face* faces);

// The number of rings the pipe takes from the curve of the last editor frame:
// all its points for the B-spline kind; for the Bezier kind the last
// segment's points serve only as look-ahead.
int32_t pipe_ring_count(const PipeState& pipe);

// "calc": replaces the object with the tube swept along the curve that the
// last editor frame left in PipeCurveBuffer (in view pixels, so the editor's
// turn fixes the tube's orientation), with radius 15.15; a B-spline curve is
// extended past its end along its last step so that the last rings have their
// look-ahead. merged_vertex_count becomes 0. The caller prepares the object.
// False, with the object as it was, if there is no curve or the arrays cannot
// be had ("Memory fail." shown).
bool build_pipe_object(Scene& scene);
