/*
 * Builds the file in memory: a text header holding both counts, then raw little-endian records
 * that start right after the newline of end_header.
 */
#include "io/ply_writer.h"

#include <string>

#include "io/mesh_records.h"

std::vector<uint8_t> encode_ply_mesh(std::span<const Vec3> vertices, std::span<const Face> faces) {
    const std::string header = "ply\nformat binary_little_endian 1.0\ncomment written by Lumenora\n"
                               "element vertex " +
                               std::to_string(vertices.size()) +
                               "\nproperty float x\nproperty float y\nproperty float z\n"
                               "element face " +
                               std::to_string(faces.size()) +
                               "\nproperty list uchar uint vertex_indices\nend_header\n";
    std::vector<uint8_t> out(header.begin(), header.end());
    // Three floats take 12 bytes, a count byte and three u32 indices 13: 8 vertices and 12 faces
    // need 96 + 156 bytes after the header.
    out.reserve(header.size() + vertices.size() * 12 + faces.size() * 13);
    for (const Vec3& v : vertices) append_vec3_le(out, v);
    for (const Face& f : faces) {
        out.push_back(3);
        append_face_le(out, f);
    }
    return out;
}
