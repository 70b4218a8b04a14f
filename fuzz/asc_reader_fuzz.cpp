// Feeds arbitrary bytes to the ASC reader; every file it takes is written
// again, read back and compared.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "io/asc_reader.h"
#include "io/asc_writer.h"

namespace {

// Aborting makes the fuzzer record the input as a crash, and unlike assert it still works in
// builds with NDEBUG.
void check(bool ok) {
    if (!ok) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::span<const uint8_t> file(data, size);
    ObjectCounts counts;
    // A refused file is a normal outcome and ends the run. Once the counting pass accepts a file,
    // every later step has to succeed.
    if (!count_asc_object(file, counts)) return 0;
    // The counting pass sizes both arrays before the reading pass fills them, so the two passes
    // must agree on the counts.
    std::vector<Vec3> vertices(size_t(counts.vertex_count));
    std::vector<Face> faces(size_t(counts.face_count));
    ObjectCounts read_counts;
    check(read_asc_object(file, vertices, faces, read_counts));
    check(read_counts.vertex_count == counts.vertex_count &&
          read_counts.face_count == counts.face_count);

    std::string text = format_asc_object(vertices, faces);
    // A view into `text`, which has to stay alive and unchanged until the second read is done.
    std::span<const uint8_t> written(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    ObjectCounts back_counts;
    check(count_asc_object(written, back_counts));
    check(back_counts.vertex_count == counts.vertex_count &&
          back_counts.face_count == counts.face_count);
    std::vector<Vec3> back_vertices(vertices.size());
    std::vector<Face> back_faces(faces.size());
    check(read_asc_object(written, back_vertices, back_faces, back_counts));
    // Indices are whole numbers and must come back exactly, in the same face order.
    for (size_t j = 0; j < faces.size(); ++j)
        check(faces[j].a == back_faces[j].a && faces[j].b == back_faces[j].b &&
              faces[j].c == back_faces[j].c);
    // six truncated fraction digits
    for (size_t i = 0; i < vertices.size(); ++i) {
        const float a[3] = {vertices[i].x, vertices[i].y, vertices[i].z};
        const float b[3] = {back_vertices[i].x, back_vertices[i].y, back_vertices[i].z};
        // The fixed 1e-6 covers the cut digits and the relative part the float rounding of large
        // values: at 1000 the limit is 0.001001, while neighbouring floats there lie about 0.00006
        // apart. A NaN fails the comparison.
        for (int k = 0; k < 3; ++k)
            check(std::fabs(double(a[k]) - double(b[k])) <= 1e-6 + 1e-6 * std::fabs(double(a[k])));
    }
    return 0;
}
