/*
 * Computes a normal per face and from these a normal per vertex, dividing each pass among workers.
 * The vertex pass reads the normals of all faces, so the face pass must be over before it starts.
 * The vertex pass is split by vertices and not by faces: each worker scans the whole face list but
 * writes only the sums in its own range.
 */
#include "mesh/normals.h"

#include "core/vector_ops.h"

namespace {

constexpr int kSingleThreadBelow = 200;
constexpr int kNormalWorkers = 4;

void run_split(Scene& scene, int items, void (*step)(Scene&, IndexRange)) {
    const int workers = normal_worker_count(items);
    scene.workspace.pool.run(workers, [&](int k) { step(scene, split_range(items, workers, k)); });
}

} // namespace

void compute_face_normals(Scene& scene, IndexRange range) {
    const uint32_t v = uint32_t(scene.vertex_count);
    const Vec3* p = scene.vertices.data();
    for (int f = range.begin; f < range.end; ++f) {
        const Face& face = scene.faces[size_t(f)];
        Vec3 n = kDefaultNormal;
        // An index outside the vertices leaves the default normal and is never used to read a
        // position.
        if (face.a < v && face.b < v && face.c < v) {
            const Vec3 a = p[face.a], b = p[face.b], c = p[face.c];
            // The order of the corners sets the side: (0,0,0), (1,0,0), (1,1,0) gives +z, and the
            // reverse order gives -z.
            n = unit_or_default(cross(b - a, c - b), kDefaultNormal);
        }
        scene.face_normals[size_t(f)] = n;
    }
}

void compute_vertex_normals(Scene& scene, IndexRange range) {
    Vec3* sums = scene.vertex_normals.data();
    for (int i = range.begin; i < range.end; ++i) sums[i] = {0.0f, 0.0f, 0.0f};
    // the direct scan visits the flat index list in order; visiting faces in
    // order and each face's indices in order adds the same terms in the same order
    const uint32_t begin = uint32_t(range.begin);
    // With begin 100 and size 50, index 99 wraps to 4294967295 and fails, 149 gives 49 and passes,
    // 150 gives 50 and fails.
    const uint32_t size = uint32_t(range.end - range.begin);
    const Face* faces = scene.faces.data();
    const Vec3* normals = scene.face_normals.data();
    for (int32_t f = 0; f < scene.face_count; ++f) {
        const Face& face = faces[f];
        // unsigned wrap-around makes one compare test both ends of the range
        if (face.a - begin < size) sums[face.a] = sums[face.a] + normals[f];
        if (face.b - begin < size) sums[face.b] = sums[face.b] + normals[f];
        if (face.c - begin < size) sums[face.c] = sums[face.c] + normals[f];
    }
    for (int i = range.begin; i < range.end; ++i) {
        sums[i] = unit_or_default(sums[i], kDefaultNormal);
    }
}

int normal_worker_count(int items) {
    return items < kSingleThreadBelow ? 1 : kNormalWorkers;
}

void compute_normals(Scene& scene) {
    scene_progress(scene, "Calculating normals ..");
    run_split(scene, scene.face_count, compute_face_normals);
    run_split(scene, scene.vertex_count, compute_vertex_normals);
    scene_blank_progress(scene);
}
