/*
 * Picks the mesh encoder by the file name's extension and returns the encoded bytes, without
 * touching the disk. The text formats return early, before any size limit; the binary ones must
 * first pass a shared size estimate. Whenever encoding is refused, `bytes` is left empty and
 * `reason` is set.
 */
#include "io/mesh_writers.h"

#include "io/asc_writer.h"
#include "io/glb_writer.h"
#include "io/mesh_import.h"
#include "io/obj_writer.h"
#include "io/ply_writer.h"
#include "io/stl_writer.h"
#include "io/tds_writer.h"

namespace {

constexpr uint64_t kMaxBinaryFile = uint64_t(1) << 32; // u32 lengths and counts

std::vector<uint8_t> bytes_of_text(const std::string& text) {
    return std::vector<uint8_t>(text.begin(), text.end());
}

// One bound for all binary formats: 50 bytes is a binary STL triangle, and 1024 leaves room for
// headers. Without vertices, 85,899,325 faces still pass and one more is refused.
bool fits_binary(std::span<const Vec3> vertices, std::span<const Face> faces) {
    return 1024 + uint64_t(vertices.size()) * 12 + uint64_t(faces.size()) * 50 < kMaxBinaryFile;
}

} // namespace

// The list must match the branches of encode_mesh_file: an extension added only here would end
// there with no bytes and be reported as too large.
bool is_writable_mesh_path(const std::string& path) {
    for (const char* extension : {".obj", ".ply", ".stl", ".glb", ".3ds", ".asc"})
        if (has_file_extension(path, extension)) return true;
    return false;
}

bool encode_mesh_file(const std::string& path, std::span<const Vec3> vertices,
                      std::span<const Face> faces, std::vector<uint8_t>& bytes,
                      std::string& reason) {
    bytes.clear();
    if (!is_writable_mesh_path(path)) {
        reason = "no writer for this file name (.obj, .ply, .stl, .glb, .3ds or .asc)";
        return false;
    }
    if (has_file_extension(path, ".obj")) {
        bytes = bytes_of_text(format_obj_mesh(vertices, faces));
        return true;
    }
    if (has_file_extension(path, ".asc")) {
        bytes = bytes_of_text(format_asc_object(vertices, faces));
        return true;
    }
    if (!fits_binary(vertices, faces)) {
        reason = "the mesh is too large for the format";
        return false;
    }
    if (has_file_extension(path, ".glb") && vertices.empty()) {
        reason = "a glTF file needs at least one vertex";
        return false;
    }
    if (has_file_extension(path, ".ply")) bytes = encode_ply_mesh(vertices, faces);
    if (has_file_extension(path, ".stl")) bytes = encode_stl_mesh(vertices, faces);
    if (has_file_extension(path, ".glb")) bytes = encode_glb_mesh(vertices, faces);
    if (has_file_extension(path, ".3ds")) bytes = encode_3ds_object(vertices, faces);
    // No bytes from a binary encoder counts as a refusal.
    if (bytes.empty()) {
        reason = "the mesh is too large for the format";
        return false;
    }
    return true;
}
