/*
 * Encodes meshes and failures as reply bytes and decodes them again, treating the bytes to decode
 * as untrusted. Decoding goes in layers: the magic and status, then the counts against the exact
 * size, then every coordinate and index, and only then are records copied out. Each layer relies
 * on the one before it, so the record loops need no bounds checks of their own. Results are
 * written to the caller's variables only after all checks have passed.
 */
#include "io/mesh_reply.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "io/little_endian.h"
#include "io/mesh_records.h"

namespace {

constexpr uint8_t kMagic[4] = {'L', 'M', 'S', 'H'};
constexpr uint32_t kStatusMesh = 0;
constexpr uint32_t kStatusFailure = 1;
constexpr size_t kHeaderSize = 16;
constexpr size_t kVertexSize = 12;
constexpr size_t kFaceSize = 12;

void append_header(std::vector<uint8_t>& out, uint32_t status) {
    out.insert(out.end(), kMagic, kMagic + 4);
    append_u32_le(out, status);
}

// 12 bytes are the shortest valid reply, a failure with no text; the size test comes first so that
// the status can be read.
bool has_status(std::span<const uint8_t> reply, uint32_t status) {
    return reply.size() >= 12 && is_mesh_reply(reply) && load_u32_le(reply.data() + 4) == status;
}

// The counts of a mesh reply whose size matches them, else false.
bool read_header(std::span<const uint8_t> reply, ObjectCounts& counts) {
    if (reply.size() < kHeaderSize || !has_status(reply, kStatusMesh)) return false;
    const uint64_t vertex_count = load_u32_le(reply.data() + 8);
    const uint64_t face_count = load_u32_le(reply.data() + 12);
    // The counts end up in int32 fields, so larger ones are refused before the casts.
    constexpr uint64_t kMaxCount = uint64_t(std::numeric_limits<int32_t>::max());
    if (vertex_count > kMaxCount || face_count > kMaxCount) return false;
    // Computed in 64 bits, where two counts below 2^31 cannot overflow. Three vertices and one
    // face need 16 + 36 + 12 = 64 bytes; a single byte more or less is refused.
    if (reply.size() != kHeaderSize + vertex_count * kVertexSize + face_count * kFaceSize)
        return false;
    counts.vertex_count = int32_t(vertex_count);
    counts.face_count = int32_t(face_count);
    return true;
}

// Refuses NaN and both infinities; `count` is in records of three numbers each.
bool coordinates_finite(const uint8_t* records, size_t count) {
    for (size_t i = 0; i < count * 3; ++i)
        if (!std::isfinite(load_f32_le(records + 4 * i))) return false;
    return true;
}

// With a vertex count of 0 every index fails, so a reply without vertices passes only if it has no
// faces either.
bool indices_below(const uint8_t* records, size_t count, uint32_t vertex_count) {
    for (size_t i = 0; i < count * 3; ++i)
        if (load_u32_le(records + 4 * i) >= vertex_count) return false;
    return true;
}

} // namespace

std::vector<uint8_t> encode_mesh_reply(std::span<const Vec3> vertices,
                                       std::span<const Face> faces) {
    std::vector<uint8_t> out;
    // The exact final size, so the appends below do not reallocate.
    out.reserve(kHeaderSize + vertices.size() * kVertexSize + faces.size() * kFaceSize);
    append_header(out, kStatusMesh);
    append_u32_le(out, uint32_t(vertices.size()));
    append_u32_le(out, uint32_t(faces.size()));
    append_mesh_records(out, vertices, faces);
    return out;
}

std::vector<uint8_t> encode_failure_reply(std::string_view reason) {
    std::vector<uint8_t> out;
    append_header(out, kStatusFailure);
    append_u32_le(out, uint32_t(reason.size()));
    out.insert(out.end(), reason.begin(), reason.end());
    return out;
}

bool is_mesh_reply(std::span<const uint8_t> reply) {
    return reply.size() >= 4 && std::equal(kMagic, kMagic + 4, reply.begin());
}

bool count_mesh_reply(std::span<const uint8_t> reply, ObjectCounts& counts) {
    ObjectCounts found;
    if (!read_header(reply, found)) return false;
    // These offsets lie inside the reply only because read_header has matched the size to the
    // counts.
    const uint8_t* vertex_records = reply.data() + kHeaderSize;
    const uint8_t* face_records = vertex_records + size_t(found.vertex_count) * kVertexSize;
    if (!coordinates_finite(vertex_records, size_t(found.vertex_count))) return false;
    if (!indices_below(face_records, size_t(found.face_count), uint32_t(found.vertex_count)))
        return false;
    counts = found;
    return true;
}

bool read_mesh_reply(std::span<const uint8_t> reply, std::span<Vec3> vertices,
                     std::span<Face> faces, ObjectCounts& counts) {
    ObjectCounts found;
    // The whole reply is checked before the first write, so a bad record near the end leaves the
    // destinations untouched.
    if (!count_mesh_reply(reply, found)) return false;
    if (size_t(found.vertex_count) > vertices.size() || size_t(found.face_count) > faces.size())
        return false;
    const uint8_t* p = reply.data() + kHeaderSize;
    for (int32_t i = 0; i < found.vertex_count; ++i, p += kVertexSize)
        vertices[size_t(i)] = {load_f32_le(p), load_f32_le(p + 4), load_f32_le(p + 8)};
    for (int32_t j = 0; j < found.face_count; ++j, p += kFaceSize)
        faces[size_t(j)] = {load_u32_le(p), load_u32_le(p + 4), load_u32_le(p + 8)};
    counts = found;
    return true;
}

bool read_failure_reply(std::span<const uint8_t> reply, std::string& reason) {
    if (!has_status(reply, kStatusFailure)) return false;
    // Held in 64 bits so that adding 12 to a length near 2^32 cannot wrap round to a small size.
    const uint64_t length = load_u32_le(reply.data() + 8);
    if (reply.size() != 12 + length) return false;
    reason.assign(reinterpret_cast<const char*>(reply.data()) + 12, size_t(length));
    return true;
}
