/*
 * Builds a triangle mesh from a set of bicubic patches. Each patch's 16 control points are
 * gathered into a net, sampled on a regular grid and joined into faces, all in a separate Scene
 * that is installed once complete. Neighbouring patches produce their own border vertices, which
 * the optional merge joins before normals, texture coordinates and edges are derived.
 */
#include "geometry/bezier_object.h"

#include <vector>

#include "core/simd.h"
#include "core/vector_ops.h"
#include "geometry/bezier_tables.h"
#include "geometry/cubic_weights.h"
#include "mesh/edge_list.h"
#include "mesh/normals.h"
#include "mesh/object_set.h"
#include "mesh/remove_redundant_vertices.h"
#include "mesh/tex_coords.h"
#include "mesh/unit_box.h"

namespace {

constexpr int kPatchSteps = 8;
constexpr int kPatchVertices = (kPatchSteps + 1) * (kPatchSteps + 1); // 81
constexpr int kPatchFaces = 2 * kPatchSteps * kPatchSteps;            // 128
constexpr float kMergeTolerances[3] = {0.009f, 0.0009f, 0.00009f};

// Blends each row of the net by v, then the four row results by u. At u = v = 0 the weights are 1,
// 0, 0, 0, which gives net[0].
Vec3 surface_point(const Vec3 net[16], float u, float v) {
    float bu[4], bv[4];
    bezier_weights(u, bu);
    bezier_weights(v, bv);
    Vec3 p = {0, 0, 0};
    for (int r = 0; r < 4; ++r) {
        Vec3 row = {0, 0, 0};
        for (int c = 0; c < 4; ++c) row = row + net[4 * r + c] * bv[c];
        p = p + row * bu[r];
    }
    return p;
}

// The 16 control points of each patch of the set, in patch order.
std::vector<Vec3> gather_nets(const BezierPatchSet& set) {
    std::vector<Vec3> nets;
    nets.reserve(set.patches.size() * 16);
    for (const auto& patch : set.patches)
        for (uint16_t index : patch) nets.push_back(set.points[index]);
    return nets;
}

} // namespace

void load_bezier_sets(BezierState& state) {
    for (int s = 0; s < kBezierSetCount; ++s) {
        const BezierTable& table = kBezierTables[s];
        BezierPatchSet& set = state.sets[s];
        set.points.assign(table.points.begin(), table.points.end());
        set.patches.resize(table.indices_from_one.size() / 16);
        // Index i belongs to patch i / 16, so i = 16 starts patch 1. A stored index must be at
        // least 1, or the subtraction wraps to 65535.
        for (size_t i = 0; i < table.indices_from_one.size(); ++i)
            set.patches[i / 16][i % 16] = uint16_t(table.indices_from_one[i] - 1);
    }
}

std::optional<float> bezier_merge_tolerance(int approx_tolerance_state) {
    if (approx_tolerance_state < 0 || approx_tolerance_state > 2) return std::nullopt;
    return kMergeTolerances[approx_tolerance_state];
}

PatchCounts tessellate_patch(const Vec3 net[16], int nu, int nv, Vec3*& vertices, Face*& faces) {
    const float du = rcp_fast(float(nu)), dv = rcp_fast(float(nv));
    float v = 0.0f;
    // The integer counters end the loops, so rounding in the summed u and v cannot change the
    // number of points.
    for (int j = 0; j <= nv; ++j, v += dv) {
        float u = 0.0f;
        for (int i = 0; i <= nu; ++i, u += du) *vertices++ = surface_point(net, u, v);
    }
    const uint32_t row = uint32_t(nu + 1);
    for (int j = 0; j < nv; ++j) {
        for (int i = 0; i < nu; ++i) {
            // k is the corner of one grid cell. With nu = 8, j = 1 and i = 0, k is 9 and the faces
            // are (9, 18, 10) and (18, 19, 10).
            const uint32_t k = uint32_t(j) * row + uint32_t(i);
            *faces++ = {k, k + row, k + 1};
            *faces++ = {k + row, k + row + 1, k + 1};
        }
    }
    return {int32_t(row) * (nv + 1), 2 * nu * nv};
}

bool build_bezier_object(Scene& scene, BezierSetId set, std::optional<float> tolerance,
                         int mapping) {
    BezierPatchSet& patches = scene.bezier.sets[set];
    const int32_t count = int32_t(patches.patches.size());
    Scene fresh;
    // Nothing in the scene has changed yet, so a failure can simply return. A set of 32 patches
    // needs 2592 vertices and 4096 faces.
    if (!allocate_object_set(scene, count * kPatchVertices, count * kPatchFaces, fresh))
        return false;
    scene.bezier.current = set;
    normalize_to_unit_box(patches.points.data(), int(patches.points.size()));
    // The nets are copies of the points, so they must be gathered after the rescaling.
    const std::vector<Vec3> nets = gather_nets(patches);
    Vec3* vertices = fresh.vertices.data();
    Face* faces = fresh.faces.data();
    for (int32_t p = 0; p < count; ++p) {
        Face* first = faces;
        tessellate_patch(&nets[size_t(p) * 16], kPatchSteps, kPatchSteps, vertices, faces);
        const uint32_t base = uint32_t(kPatchVertices * p);
        // tessellate_patch numbers vertices from 0 for each patch; patch 2 therefore needs 162
        // added. It also advances faces, which is why first was saved.
        for (Face* f = first; f < faces; ++f) *f = {f->a + base, f->b + base, f->c + base};
    }
    install_object_set(scene, fresh);
    scene.merged_vertex_count = 0;
    // Merging can change vertices and faces, so it has to precede the three computations that read
    // them.
    if (tolerance) remove_redundant_vertices(scene, *tolerance, false);
    compute_normals(scene);
    compute_tex_coords(scene, mapping);
    build_edge_list(scene);
    return true;
}
