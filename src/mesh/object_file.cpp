/*
 * Loads, merges and saves the scene's object. Loading runs in two passes over the file's bytes:
 * one counts and checks, the other reads into arrays of exactly that size in a separate Scene,
 * which is installed only after the read has succeeded. Formats other than 3DS and ASC are first
 * turned into a mesh reply, which then takes the same path as a file. The bytes and kind of the
 * last installed file stay in the scene, so that reload_object can read them again.
 */
#include "mesh/object_file.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <span>

#include "core/scene_span.h"
#include "io/asc_reader.h"
#include "io/asc_writer.h"
#include "io/file_io.h"
#include "io/mesh_import.h"
#include "io/mesh_reply.h"
#include "io/mesh_writers.h"
#include "io/tds_reader.h"
#include "io/tds_writer.h"
#include "mesh/object_set.h"
#include "mesh/unit_box.h"

namespace {

constexpr int kKind3ds = 0;
constexpr int kKindAsc = 1;
constexpr int kKindMesh = kObjectKindMesh;

// Only the first two bytes decide. Anything else, even an empty file, counts as ASC and is left
// for the ASC reader to accept or refuse.
int object_kind_of(std::span<const uint8_t> bytes) {
    return bytes.size() >= 2 && bytes[0] == 0x4D && bytes[1] == 0x4D ? kKind3ds : kKindAsc;
}

// Must choose the same reader family as read_object for each kind, because the counts found here
// size the arrays that one fills.
bool count_object(std::span<const uint8_t> bytes, int kind, ObjectCounts& counts) {
    if (kind == kKindMesh) return count_mesh_reply(bytes, counts);
    return kind == kKind3ds ? count_3ds_object(bytes, counts) : count_asc_object(bytes, counts);
}

bool read_object(std::span<const uint8_t> bytes, int kind, std::span<Vec3> vertices,
                 std::span<Face> faces, ObjectCounts& counts) {
    if (kind == kKindMesh) return read_mesh_reply(bytes, vertices, faces, counts);
    return kind == kKind3ds ? read_3ds_object(bytes, vertices, faces, counts)
                            : read_asc_object(bytes, vertices, faces, counts);
}

// Reads the object without scaling it, unlike open_bytes. An object without vertices is refused;
// one without faces is not refused here.
LoadResult load_bytes(Scene& scene, std::span<const uint8_t> bytes, int kind) {
    ObjectCounts counts;
    if (!count_object(bytes, kind, counts) || counts.vertex_count == 0)
        return LoadResult::kNotAnObject;
    Scene fresh;
    if (!allocate_object_set(scene, counts.vertex_count, counts.face_count, fresh))
        return LoadResult::kMemoryFail;
    if (!read_object(bytes, kind, {fresh.vertices.data(), size_t(counts.vertex_count)},
                     {fresh.faces.data(), size_t(counts.face_count)}, counts))
        return LoadResult::kNotAnObject;
    install_object_set(scene, fresh);
    return LoadResult::kLoaded;
}

// Stores bytes and kind together, and only after a successful load, so after a failure the pair
// still describes the earlier file.
LoadResult install_bytes(Scene& scene, std::vector<uint8_t> bytes, int kind) {
    LoadResult result = load_bytes(scene, bytes, kind);
    if (result != LoadResult::kLoaded) return result;
    scene.object_file_data = std::move(bytes);
    scene.object_file_kind = kind;
    return result;
}

// The mesh reply of a file the 3DS and ASC readers do not take. The own
// readers grow their lists as they read, so memory can run out on the way.
LoadResult import_reply(Scene& scene, const std::string& path, const std::vector<uint8_t>& bytes,
                        const ImportHelper& helper, std::vector<uint8_t>& reply,
                        std::string& reason) {
    try {
        if (!import_mesh_file(path, bytes, helper, reply, reason)) return LoadResult::kNotAnObject;
    } catch (const std::bad_alloc&) {
        scene_message(scene, kMemoryFailMessage, true);
        return LoadResult::kMemoryFail;
    }
    ObjectCounts counts;
    // Checked here, although the loading step counts again, so that a bad reply is reported
    // together with a reason.
    if (count_mesh_reply(reply, counts)) return LoadResult::kLoaded;
    reason = "the reader's reply is not a valid mesh";
    return LoadResult::kNotAnObject;
}

} // namespace

LoadResult read_object_file(Scene& scene, const std::string& path, bool any_kind,
                            std::vector<uint8_t>& bytes) {
    std::vector<uint8_t> head;
    // Two bytes are enough for object_kind_of, and the kind must be known before the full read
    // because it sets the size limit. Without any_kind the 3DS limit applies whatever the file
    // holds.
    FileRead read = read_file_start(path, 2, head);
    if (read == FileRead::kRead) {
        const bool tds = !any_kind || object_kind_of(head) == kKind3ds;
        read = read_file(path, bytes, tds ? kMax3dsFileBytes : UINT64_MAX);
    }
    switch (read) {
    case FileRead::kRead:
        return LoadResult::kLoaded;
    case FileRead::kCannotRead:
        return LoadResult::kCannotRead;
    // Too large for its format is reported as not being an object, without a memory message.
    case FileRead::kTooLarge:
        return LoadResult::kNotAnObject;
    case FileRead::kNoMemory:
        // The only case that leaves the switch; the message and result below belong to it alone.
        break;
    }
    scene_message(scene, kMemoryFailMessage, true);
    return LoadResult::kMemoryFail;
}

LoadResult load_object(Scene& scene, std::vector<uint8_t> bytes) {
    // Taken before the move: inside the call below, `bytes` might already have been emptied when
    // its kind was asked for.
    const int kind = object_kind_of(bytes);
    return install_bytes(scene, std::move(bytes), kind);
}

LoadResult reload_object(Scene& scene) {
    // Uses the stored kind because object_kind_of tells only 3DS from ASC and would not recognise
    // a mesh reply.
    return load_bytes(scene, scene.object_file_data, scene.object_file_kind);
}

namespace {

// Builds the new object in `fresh`, with the old object's vertices and faces in front when merging
// and the file's after them. Each part is fitted to the unit box on its own, so a merged file's
// original scale does not matter. The scene's arrays serve only as a source until the install.
LoadResult open_bytes(Scene& scene, std::vector<uint8_t> bytes, int kind, bool merging) {
    ObjectCounts added;
    if (!count_object(bytes, kind, added) || added.vertex_count == 0)
        return LoadResult::kNotAnObject;
    // what the scene holds of its object, never more than its arrays do
    const int32_t old_vertices =
        merging ? int32_t(scene_array_prefix(scene.vertices, scene.vertex_count).size()) : 0;
    const int32_t old_faces =
        merging ? int32_t(scene_array_prefix(scene.faces, scene.face_count).size()) : 0;
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    // Compares by subtraction, since the sum could overflow int32. With 2,000,000,000 old
    // vertices, 147,483,647 remain, so 200,000,000 more are refused.
    if (added.vertex_count > kMax - old_vertices || added.face_count > kMax - old_faces)
        return LoadResult::kNotAnObject;
    Scene fresh;
    if (!allocate_object_set(scene, old_vertices + added.vertex_count, old_faces + added.face_count,
                             fresh))
        return LoadResult::kMemoryFail;
    Vec3* vertices = fresh.vertices.data();
    Face* faces = fresh.faces.data();
    if (merging) {
        std::copy_n(scene.vertices.data(), old_vertices, vertices);
        std::copy_n(scene.faces.data(), old_faces, faces);
        // Scales the copy, so a read that fails further down leaves the scene's own vertices as
        // they were.
        normalize_to_unit_box(vertices, old_vertices);
    }
    Vec3* new_vertices = vertices + old_vertices;
    Face* new_faces = faces + old_faces;
    if (!read_object(bytes, kind, {new_vertices, size_t(added.vertex_count)},
                     {new_faces, size_t(added.face_count)}, added))
        return LoadResult::kNotAnObject;
    normalize_to_unit_box(new_vertices, added.vertex_count);
    // The reader numbers vertices from 0 within its own span. After 8 old vertices, the face (0,
    // 1, 2) becomes (8, 9, 10).
    const uint32_t base = uint32_t(old_vertices);
    for (int32_t j = 0; j < added.face_count; ++j) {
        new_faces[j].a += base;
        new_faces[j].b += base;
        new_faces[j].c += base;
    }
    // Set only once nothing can return a failure any more. The added vertices are the last ones in
    // the array, so this count is enough to find them.
    scene.merged_vertex_count = merging ? added.vertex_count : 0;
    install_object_set(scene, fresh);
    // After a merge these are the added file's bytes alone, so reload_object brings back that file
    // and not the merged mesh.
    scene.object_file_data = std::move(bytes);
    scene.object_file_kind = kind;
    return LoadResult::kLoaded;
}

} // namespace

LoadResult open_object_bytes(Scene& scene, std::vector<uint8_t> bytes, bool merging) {
    // The kind is fixed and not detected, so bytes in another format fail the count and give
    // kNotAnObject.
    return open_bytes(scene, std::move(bytes), kKind3ds, merging);
}

LoadResult open_mesh_reply(Scene& scene, std::vector<uint8_t> reply, bool merging) {
    return open_bytes(scene, std::move(reply), kKindMesh, merging);
}

LoadResult load_object_file(Scene& scene, const std::string& path, const ImportHelper& helper,
                            std::string& reason) {
    std::vector<uint8_t> bytes;
    reason.clear();
    const LoadResult read = read_object_file(scene, path, true, bytes);
    if (read != LoadResult::kLoaded) return read;
    const bool own_reader = has_file_extension(path, ".obj") || has_file_extension(path, ".off") ||
                            has_file_extension(path, ".ply");
    ObjectCounts counts;
    // The order matters. 3DS bytes win over any file name; the names .asc and .3ds go to the own
    // loader, which again goes by the bytes. Other names are tried as ASC, except .obj, .off and
    // .ply, which go straight to the import even if the ASC reader would accept their text.
    if (object_kind_of(bytes) == kKind3ds || has_file_extension(path, ".asc") ||
        has_file_extension(path, ".3ds") || (!own_reader && count_asc_object(bytes, counts))) {
        return load_object(scene, std::move(bytes));
    }
    std::vector<uint8_t> reply;
    const LoadResult imported = import_reply(scene, path, bytes, helper, reply, reason);
    if (imported != LoadResult::kLoaded) return imported;
    return install_bytes(scene, std::move(reply), kKindMesh);
}

LoadResult open_object_file(Scene& scene, const std::string& path, const ImportHelper& helper,
                            bool merging, std::string& reason) {
    std::vector<uint8_t> bytes;
    reason.clear();
    const LoadResult read = read_object_file(scene, path, true, bytes);
    if (read != LoadResult::kLoaded) return read;
    // Only 3DS bytes are opened directly; everything else, .asc files included, goes through the
    // import and comes back as a mesh reply.
    if (object_kind_of(bytes) == kKind3ds) {
        return open_bytes(scene, std::move(bytes), kKind3ds, merging);
    }
    std::vector<uint8_t> reply;
    const LoadResult imported = import_reply(scene, path, bytes, helper, reply, reason);
    if (imported != LoadResult::kLoaded) return imported;
    return open_mesh_reply(scene, std::move(reply), merging);
}

bool save_object_as(const Scene& scene, const std::string& path, std::string& reason) {
    const std::span<const Vec3> vertices = scene_array_prefix(scene.vertices, scene.vertex_count);
    const std::span<const Face> faces = scene_array_prefix(scene.faces, scene.face_count);
    // Checked before encoding, so nothing is written for such an object. count_3ds_object, for
    // one, would refuse to read the coordinate back.
    for (const Vec3& v : vertices) {
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) {
            reason = "the object holds a coordinate that is not a number";
            return false;
        }
    }
    std::vector<uint8_t> bytes;
    try {
        // The whole file is built in memory first, so a failed encoding never touches an existing
        // file at `path`.
        if (!encode_mesh_file(path, vertices, faces, bytes, reason)) return false;
    } catch (const std::bad_alloc&) {
        reason = kMemoryFailMessage;
        return false;
    }
    if (write_whole_file(path, bytes.data(), bytes.size())) return true;
    reason = "the file cannot be written";
    return false;
}

bool save_object_files(const Scene& scene, const std::string& directory) {
    // Tests view_vertices and not vertices, because those are the positions write_3ds_object
    // stores.
    for (const Vec3& v : scene_array_prefix(scene.view_vertices, scene.vertex_count)) {
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) return false;
    }
    // An empty directory gets no slash; "/object.asc" would name the root directory instead of the
    // current one.
    const std::string prefix = directory.empty() ? std::string() : directory + "/";
    try {
        const bool asc_written = write_asc_object(scene, prefix + "object.asc");
        // Runs even when the first file failed, so one of the two may exist although the result is
        // false.
        const bool tds_written = write_3ds_object(scene, prefix + "object.3ds");
        return asc_written && tds_written;
    } catch (const std::bad_alloc&) {
        return false; // the text or the bytes of a file could not be had
    }
}
