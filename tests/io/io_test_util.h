#pragma once
// Helpers shared by the file and texture tests.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include <span>

#include "core/scene.h"
#include "io/object_counts.h"

inline std::vector<uint8_t> bytes_of(std::string_view text) {
    return std::vector<uint8_t>(text.begin(), text.end());
}

// A mesh read into plain vectors.
struct Mesh {
    std::vector<Vec3> vertices;
    std::vector<Face> faces;
};

// Counts and reads a file with one of the readers: false when the count pass
// refuses it; the read pass must then take it with the same counts.
using CountObject = bool (*)(std::span<const uint8_t>, ObjectCounts&);
using ReadObject = bool (*)(std::span<const uint8_t>, std::span<Vec3>, std::span<Face>,
                            ObjectCounts&);
inline bool read_mesh_with(std::span<const uint8_t> file, Mesh& mesh, CountObject count,
                           ReadObject read) {
    ObjectCounts counts;
    if (!count(file, counts)) return false;
    mesh.vertices.assign(size_t(counts.vertex_count), {});
    mesh.faces.assign(size_t(counts.face_count), {});
    ObjectCounts again;
    EXPECT_TRUE(read(file, mesh.vertices, mesh.faces, again));
    EXPECT_EQ(again.vertex_count, counts.vertex_count);
    EXPECT_EQ(again.face_count, counts.face_count);
    return true;
}

inline bool operator==(const Vec3& a, const Vec3& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}
inline bool operator==(const Face& a, const Face& b) {
    return a.a == b.a && a.b == b.b && a.c == b.c;
}

// Each face's three corner positions, in face order: meshes compared whatever
// their vertex order. `MeshType` has `vertices` and `faces`.
template <typename MeshType> std::vector<Vec3> face_corners(const MeshType& mesh) {
    std::vector<Vec3> out;
    for (const Face& f : mesh.faces)
        for (uint32_t v : {f.a, f.b, f.c}) out.push_back(mesh.vertices[v]);
    return out;
}

// A tetrahedron of four vertices and four faces.
inline Mesh tetrahedron() {
    return {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
            {{0, 1, 2}, {0, 1, 3}, {0, 2, 3}, {1, 2, 3}}};
}

// A scene whose current object is `mesh`, with view_vertices equal to its
// vertices (as if drawn with an identity view).
inline void set_scene_object(Scene& scene, const Mesh& mesh) {
    scene.vertex_count = int32_t(mesh.vertices.size());
    scene.face_count = int32_t(mesh.faces.size());
    allocate_scene_arrays(scene, false);
    for (size_t i = 0; i < mesh.vertices.size(); ++i)
        scene.vertices[i] = scene.view_vertices[i] = mesh.vertices[i];
    for (size_t j = 0; j < mesh.faces.size(); ++j) scene.faces[j] = mesh.faces[j];
}

// A fresh temporary directory, removed with the object.
class TempDir {
  public:
    TempDir() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "lumenora-io-XXXXXX").string();
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~TempDir() {
        std::error_code error;
        if (!path_.empty()) std::filesystem::remove_all(path_, error);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};
