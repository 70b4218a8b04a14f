/*
 * Compacts the vertices in place and renumbers the faces through one table, which first marks the
 * used vertices and then maps old indices to new ones. The faces are therefore read twice, once to
 * mark and once to translate.
 */
#include "mesh/remove_unused_vertices.h"

namespace {

constexpr uint32_t kUnused = 0xFFFFFFFF;

} // namespace

int32_t remove_unused_vertices(Scene& scene) {
    scene_progress(scene, "Remove unused vertices ..");
    const size_t vertices = size_t(scene.vertex_count > 0 ? scene.vertex_count : 0);
    const size_t faces = size_t(scene.face_count > 0 ? scene.face_count : 0);
    AlignedBuffer<uint32_t> new_index;
    if (!allocate_or_report(scene, new_index, 4 * vertices)) {
        scene_blank_progress(scene);
        return scene.vertex_count;
    }
    // mark the vertices some face names, then number them in their old order
    for (size_t v = 0; v < vertices; ++v) new_index[v] = kUnused;
    for (size_t f = 0; f < faces; ++f) {
        const Face& face = scene.faces[f];
        // Any value but kUnused would do as the mark; the numbering pass overwrites it.
        new_index[face.a] = new_index[face.b] = new_index[face.c] = 0;
    }
    uint32_t kept = 0;
    for (size_t v = 0; v < vertices; ++v) {
        if (new_index[v] == kUnused) continue;
        new_index[v] = kept;
        // kept never passes v, so no vertex is overwritten before it is read. If faces name only
        // 0, 2 and 5, these become 0, 1 and 2.
        scene.vertices[kept++] = scene.vertices[v];
    }
    for (size_t f = 0; f < faces; ++f) {
        Face& face = scene.faces[f];
        face = {new_index[face.a], new_index[face.b], new_index[face.c]};
    }
    scene_blank_progress(scene);
    return int32_t(kept);
}
