/*
 * Turns a mesh file into the bytes of one mesh reply, choosing the route by the file's extension.
 * OBJ, OFF and PLY are parsed in this process from the given bytes and then encoded. For every
 * other extension the child process gets the path, not the bytes, and its answer is passed on.
 * Either way the caller receives the same reply format.
 */
#include "io/mesh_import.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <new>

#include "io/mesh_reply.h"
#include "io/obj_reader.h"
#include "io/off_reader.h"
#include "io/ply_reader.h"

namespace {

using OwnReader = bool (*)(std::span<const uint8_t>, MeshData&, std::string&);

bool read_with_own_reader(OwnReader read, std::span<const uint8_t> bytes,
                          std::vector<uint8_t>& reply, std::string& reason) {
    MeshData mesh;
    if (!read(bytes, mesh, reason)) return false;
    // A reader can succeed with vertices alone, as the OBJ reader does for a file without faces.
    if (mesh.faces.empty()) {
        reason = "the file holds no triangles";
        return false;
    }
    reply = encode_mesh_reply(mesh.vertices, mesh.faces);
    return true;
}

bool read_with_library(const std::string& path, const ImportHelper& helper,
                       std::vector<uint8_t>& reply, std::string& reason) {
    std::vector<uint8_t> answer;
    if (!run_import_helper(helper, path, answer, reason)) return false;
    // A child that exits with status 0 may still have sent a failure reply; its text then becomes
    // the reason. Any other answer goes on undecoded.
    if (read_failure_reply(answer, reason)) return false;
    reply.swap(answer);
    return true;
}

} // namespace

// `extension` must be lower case with its dot, since only the path's side is lowered: "A.OBJ"
// matches ".obj".
bool has_file_extension(const std::string& path, const char* extension) {
    std::string found = std::filesystem::path(path).extension().string();
    std::transform(found.begin(), found.end(), found.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return found == extension;
}

bool import_mesh_file(const std::string& path, std::span<const uint8_t> bytes,
                      const ImportHelper& helper, std::vector<uint8_t>& reply,
                      std::string& reason) {
    if (has_file_extension(path, ".obj"))
        return read_with_own_reader(read_obj_mesh, bytes, reply, reason);
    if (has_file_extension(path, ".off"))
        return read_with_own_reader(read_off_mesh, bytes, reply, reason);
    if (has_file_extension(path, ".ply"))
        return read_with_own_reader(read_ply_mesh, bytes, reply, reason);
    return read_with_library(path, helper, reply, reason);
}
