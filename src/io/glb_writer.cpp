/*
 * Packs a mesh into one GLB byte vector: a 12-byte header, a JSON chunk describing the data, and a
 * binary chunk with the vertices followed by the faces. scene_json states the sizes and offsets
 * before append_mesh_records writes the bytes, so both must agree on 12 bytes a vertex and 12 a
 * face.
 */
#include "io/glb_writer.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "io/mesh_records.h"

namespace {

constexpr uint32_t kMagic = 0x46546C67;     // "glTF"
constexpr uint32_t kChunkJson = 0x4E4F534A; // "JSON"
constexpr uint32_t kChunkBin = 0x004E4942;  // "BIN\0"
constexpr int kModePoints = 0;
constexpr int kModeTriangles = 4;

std::string number(float value) {
    char buffer[32];
    // Gives the shortest text that reads back as the same f32, with "." as the decimal point in
    // any locale, as JSON requires.
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return error == std::errc() ? std::string(buffer, end) : "0";
}

std::string vec3_json(const float v[3]) {
    return "[" + number(v[0]) + "," + number(v[1]) + "," + number(v[2]) + "]";
}

// The bounds glTF asks of every POSITION accessor.
void bounds_of(std::span<const Vec3> vertices, float low[3], float high[3]) {
    for (int k = 0; k < 3; ++k) low[k] = high[k] = 0.0f;
    for (size_t i = 0; i < vertices.size(); ++i) {
        const float p[3] = {vertices[i].x, vertices[i].y, vertices[i].z};
        for (int k = 0; k < 3; ++k) {
            // The first vertex sets both bounds; otherwise the initial zeros would count as a
            // point, and x values of 5 to 9 would get a minimum of 0.
            low[k] = i == 0 ? p[k] : std::min(low[k], p[k]);
            high[k] = i == 0 ? p[k] : std::max(high[k], p[k]);
        }
    }
}

std::string scene_json(std::span<const Vec3> vertices, size_t face_count) {
    float low[3], high[3];
    bounds_of(vertices, low, high);
    // Three vertices and one face give 36 and 12 bytes: the index view starts at 36 in a 48-byte
    // buffer, and its accessor counts 3 numbers, not 1 face.
    const size_t positions = vertices.size() * 12, indices = face_count * 12;
    // glTF allows no empty buffer view, so this one flag must govern the index reference, the
    // mode, the second view and the second accessor alike.
    const bool has_faces = face_count > 0;
    std::string json = R"({"asset":{"version":"2.0","generator":"Lumenora"},"scene":0,)"
                       R"("scenes":[{"nodes":[0]}],"nodes":[{"mesh":0}],)"
                       R"("meshes":[{"primitives":[{"attributes":{"POSITION":0},)";
    if (has_faces) json += R"("indices":1,)";
    json += R"("mode":)" + std::to_string(has_faces ? kModeTriangles : kModePoints) + "}]}],";
    json += R"("buffers":[{"byteLength":)" + std::to_string(positions + indices) + "}],";
    json += R"("bufferViews":[{"buffer":0,"byteOffset":0,"byteLength":)" +
            std::to_string(positions) + R"(,"target":34962})";
    if (has_faces)
        json += R"(,{"buffer":0,"byteOffset":)" + std::to_string(positions) + R"(,"byteLength":)" +
                std::to_string(indices) + R"(,"target":34963})";
    json += R"(],"accessors":[{"bufferView":0,"componentType":5126,"count":)" +
            std::to_string(vertices.size()) + R"(,"type":"VEC3","min":)" + vec3_json(low) +
            R"(,"max":)" + vec3_json(high) + "}";
    if (has_faces)
        json += R"(,{"bufferView":1,"componentType":5125,"count":)" +
                std::to_string(face_count * 3) + R"(,"type":"SCALAR"})";
    return json + "]}";
}

void append_chunk_header(std::vector<uint8_t>& out, size_t length, uint32_t type) {
    append_u32_le(out, uint32_t(length));
    append_u32_le(out, type);
}

} // namespace

std::vector<uint8_t> encode_glb_mesh(std::span<const Vec3> vertices, std::span<const Face> faces) {
    std::string json = scene_json(vertices, faces.size());
    // Chunks must end on a 4-byte boundary, and JSON is padded with spaces: 401 bytes become 404.
    // The stored chunk length includes the padding.
    json.resize((json.size() + 3) & ~size_t(3), ' ');
    const size_t binary = vertices.size() * 12 + faces.size() * 12; // a multiple of 4
    const size_t total = 12 + 8 + json.size() + 8 + binary;
    std::vector<uint8_t> out;
    out.reserve(total);
    append_u32_le(out, kMagic);
    append_u32_le(out, 2);
    append_u32_le(out, uint32_t(total));
    append_chunk_header(out, json.size(), kChunkJson);
    out.insert(out.end(), json.begin(), json.end());
    append_chunk_header(out, binary, kChunkBin);
    append_mesh_records(out, vertices, faces);
    return out;
}
