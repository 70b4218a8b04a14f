// Feeds arbitrary bytes to the 3DS reader; every file it takes is written
// again, read back and compared.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <vector>

#include "io/tds_reader.h"
#include "io/tds_writer.h"

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

// Compares bytes, not float values, so a NaN coordinate that comes back unchanged counts as equal,
// while 0.0 and -0.0 count as different.
bool same_bits(const Vec3& a, const Vec3& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::span<const uint8_t> file(data, size);
    ObjectCounts counts;
    if (!count_3ds_object(file, counts)) return 0;
    // The counts taken in the first pass size both arrays, so the read that follows must report
    // the same counts.
    std::vector<Vec3> vertices(size_t(counts.vertex_count));
    std::vector<Face> faces(size_t(counts.face_count));
    ObjectCounts read_counts;
    check(read_3ds_object(file, vertices, faces, read_counts));
    check(read_counts.vertex_count == counts.vertex_count &&
          read_counts.face_count == counts.face_count);
    // Must hold before the corner loop below, which uses these indices to address vertices.
    for (const Face& f : faces)
        check(f.a < vertices.size() && f.b < vertices.size() && f.c < vertices.size());

    std::vector<uint8_t> written = encode_3ds_object(vertices, faces);
    ObjectCounts back_counts;
    check(count_3ds_object(written, back_counts));
    check(back_counts.face_count == counts.face_count);
    std::vector<Vec3> back_vertices(size_t(back_counts.vertex_count));
    std::vector<Face> back_faces(size_t(back_counts.face_count));
    check(read_3ds_object(written, back_vertices, back_faces, back_counts));
    // the same faces with the same corners; one object keeps the indices too
    const bool one_object = vertices.size() <= 65535 && faces.size() <= 65535;
    // Above either limit the vertex count may change on the way through the writer, so only the
    // face count has to match.
    if (one_object) check(back_vertices.size() == vertices.size());
    for (size_t j = 0; j < faces.size(); ++j) {
        const uint32_t a[3] = {faces[j].a, faces[j].b, faces[j].c};
        const uint32_t b[3] = {back_faces[j].a, back_faces[j].b, back_faces[j].c};
        for (int k = 0; k < 3; ++k) {
            // Looks each corner up through its own mesh's indices, so a vertex renumbered from
            // 70000 to 10 still passes when its coordinates have the same bits.
            check(same_bits(vertices[a[k]], back_vertices[b[k]]));
            if (one_object) check(a[k] == b[k]);
        }
    }
    return 0;
}
