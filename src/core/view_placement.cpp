/*
 * Builds the matrix and offset that carry model points to the screen, and decides which vertices
 * use the merged pair.
 */
#include "core/view_placement.h"

#include <algorithm>

#include "core/vector_ops.h"

Vec3 merge_offset(const Scene& scene) {
    return {float(scene.view_center[0] + 2 * (scene.merge_position[0] - 200)),
            float(scene.view_center[1] + 2 * (scene.merge_position[1] - 200)),
            float(scene.view_center[2] + 2 * (scene.merge_position[2] - 200))};
}

ViewPlacement own_placement(const Scene& scene) {
    ViewPlacement p;
    std::copy(&scene.view_matrix[0][0], &scene.view_matrix[0][0] + 9, &p.matrix[0][0]);
    p.offset = {float(scene.view_center[0]), float(scene.view_center[1]), 0.0f};
    return p;
}

ViewPlacement merged_placement(const Scene& scene) {
    ViewPlacement p;
    std::copy(&scene.view_matrix[0][0], &scene.view_matrix[0][0] + 9, &p.matrix[0][0]);
    // A merge_scale of 200 keeps the size and 100 halves it; the offset is not scaled.
    scale_matrix(p.matrix, float(scene.merge_scale) / 200.0f);
    p.offset = merge_offset(scene);
    return p;
}

bool is_merged_vertex(const Scene& scene, uint32_t i) {
    // Negative counts become 0. With 10 vertices and 3 merged, 7, 8 and 9 qualify.
    const int32_t m = std::clamp(scene.merged_vertex_count, 0, std::max(scene.vertex_count, 0));
    return int64_t(i) >= int64_t(scene.vertex_count) - m;
}
