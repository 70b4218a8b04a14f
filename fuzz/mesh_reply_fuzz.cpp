// Feeds arbitrary bytes to the program's side of an import: the decoding of
// the helper's reply and its conversion into the object, merging into a
// tetrahedron or replacing it, then the re-read of the kept reply. Whatever
// the reply, the object must stay whole: counts that its arrays hold and
// face indices below the vertex count.

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "io/mesh_reply.h"
#include "mesh/object_file.h"

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

void check_object(const Scene& scene) {
    check(scene.vertices.capacity() >= size_t(scene.vertex_count));
    check(scene.faces.capacity() >= size_t(scene.face_count));
    for (int32_t j = 0; j < scene.face_count; ++j) {
        const Face& f = scene.faces[size_t(j)];
        const uint32_t n = uint32_t(scene.vertex_count);
        check(f.a < n && f.b < n && f.c < n);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const bool merging = data[0] & 1;
    std::vector<uint8_t> reply(data + 1, data + size);
    Scene scene;
    const std::vector<Vec3> vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    const std::vector<Face> faces = {{0, 1, 2}, {0, 1, 3}, {0, 2, 3}, {1, 2, 3}};
    check(open_mesh_reply(scene, encode_mesh_reply(vertices, faces), false) == LoadResult::kLoaded);

    ObjectCounts counts;
    const bool valid = count_mesh_reply(reply, counts);
    const LoadResult opened = open_mesh_reply(scene, reply, merging);
    check((opened == LoadResult::kLoaded) == (valid && counts.vertex_count > 0));
    check_object(scene);
    if (opened != LoadResult::kLoaded) {
        check(scene.vertex_count == 4 && scene.face_count == 4);
        return 0;
    }
    check(scene.vertex_count == counts.vertex_count + (merging ? 4 : 0));
    check(reload_object(scene) == LoadResult::kLoaded);
    check(scene.vertex_count == counts.vertex_count);
    check_object(scene);
    return 0;
}
