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
#include "io/tds_reader.h"
#include "io/tds_writer.h"
#include "mesh/object_set.h"
#include "mesh/unit_box.h"

namespace {

constexpr int kKind3ds = 0;
constexpr int kKindAsc = 1;

int object_kind_of(std::span<const uint8_t> bytes) {
    return bytes.size() >= 2 && bytes[0] == 0x4D && bytes[1] == 0x4D ? kKind3ds : kKindAsc;
}

bool count_object(std::span<const uint8_t> bytes, int kind, ObjectCounts& counts) {
    return kind == kKind3ds ? count_3ds_object(bytes, counts) : count_asc_object(bytes, counts);
}

bool read_object(std::span<const uint8_t> bytes, int kind, std::span<Vec3> vertices,
                 std::span<Face> faces) {
    ObjectCounts counts;
    return kind == kKind3ds ? read_3ds_object(bytes, vertices, faces, counts)
                            : read_asc_object(bytes, vertices, faces, counts);
}

LoadResult load_bytes(Scene& scene, std::span<const uint8_t> bytes, int kind) {
    ObjectCounts counts;
    if (!count_object(bytes, kind, counts) || counts.vertex_count == 0)
        return LoadResult::kNotAnObject;
    Scene fresh;
    if (!allocate_object_set(scene, counts.vertex_count, counts.face_count, fresh))
        return LoadResult::kMemoryFail;
    if (!read_object(bytes, kind, {fresh.vertices.data(), size_t(counts.vertex_count)},
                     {fresh.faces.data(), size_t(counts.face_count)}))
        return LoadResult::kNotAnObject;
    install_object_set(scene, fresh);
    return LoadResult::kLoaded;
}

} // namespace

LoadResult read_object_file(Scene& scene, const std::string& path, bool any_kind,
                            std::vector<uint8_t>& bytes) {
    std::vector<uint8_t> head;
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
    case FileRead::kTooLarge:
        return LoadResult::kNotAnObject;
    case FileRead::kNoMemory:
        break;
    }
    scene_message(scene, kMemoryFailMessage, true);
    return LoadResult::kMemoryFail;
}

LoadResult load_object(Scene& scene, std::vector<uint8_t> bytes) {
    const int kind = object_kind_of(bytes);
    LoadResult result = load_bytes(scene, bytes, kind);
    if (result != LoadResult::kLoaded) return result;
    scene.object_file_data = std::move(bytes);
    scene.object_file_kind = kind;
    return result;
}

LoadResult reload_object(Scene& scene) {
    return load_bytes(scene, scene.object_file_data, scene.object_file_kind);
}

LoadResult open_object_bytes(Scene& scene, std::vector<uint8_t> bytes, bool merging) {
    ObjectCounts added;
    if (!count_3ds_object(bytes, added) || added.vertex_count == 0) return LoadResult::kNotAnObject;
    // what the scene holds of its object, never more than its arrays do
    const int32_t old_vertices =
        merging ? int32_t(scene_array_prefix(scene.vertices, scene.vertex_count).size()) : 0;
    const int32_t old_faces =
        merging ? int32_t(scene_array_prefix(scene.faces, scene.face_count).size()) : 0;
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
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
        normalize_to_unit_box(vertices, old_vertices);
    }
    Vec3* new_vertices = vertices + old_vertices;
    Face* new_faces = faces + old_faces;
    if (!read_3ds_object(bytes, {new_vertices, size_t(added.vertex_count)},
                         {new_faces, size_t(added.face_count)}, added))
        return LoadResult::kNotAnObject;
    normalize_to_unit_box(new_vertices, added.vertex_count);
    const uint32_t base = uint32_t(old_vertices);
    for (int32_t j = 0; j < added.face_count; ++j) {
        new_faces[j].a += base;
        new_faces[j].b += base;
        new_faces[j].c += base;
    }
    scene.merged_vertex_count = merging ? added.vertex_count : 0;
    install_object_set(scene, fresh);
    scene.object_file_data = std::move(bytes);
    scene.object_file_kind = kKind3ds;
    return LoadResult::kLoaded;
}

bool save_object_files(const Scene& scene, const std::string& directory) {
    for (const Vec3& v : scene_array_prefix(scene.view_vertices, scene.vertex_count)) {
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) return false;
    }
    const std::string prefix = directory.empty() ? std::string() : directory + "/";
    try {
        const bool asc_written = write_asc_object(scene, prefix + "object.asc");
        const bool tds_written = write_3ds_object(scene, prefix + "object.3ds");
        return asc_written && tds_written;
    } catch (const std::bad_alloc&) {
        return false; // the text or the bytes of a file could not be had
    }
}
