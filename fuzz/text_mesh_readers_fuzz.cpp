// Feeds arbitrary bytes to the OBJ and OFF readers. Every mesh they take must
// hold only faces whose indices are below its vertex count; an OBJ mesh is
// written again, read back and compared exactly (the writer's digits give
// back the same f32 values).

#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "io/obj_reader.h"
#include "io/obj_writer.h"
#include "io/off_reader.h"

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

void check_indices(const MeshData& mesh) {
    const size_t n = mesh.vertices.size();
    for (const Face& f : mesh.faces) check(f.a < n && f.b < n && f.c < n);
}

bool same(const MeshData& a, const MeshData& b) {
    if (a.vertices.size() != b.vertices.size() || a.faces.size() != b.faces.size()) return false;
    for (size_t i = 0; i < a.vertices.size(); ++i)
        if (a.vertices[i].x != b.vertices[i].x || a.vertices[i].y != b.vertices[i].y ||
            a.vertices[i].z != b.vertices[i].z)
            return false;
    for (size_t j = 0; j < a.faces.size(); ++j)
        if (a.faces[j].a != b.faces[j].a || a.faces[j].b != b.faces[j].b ||
            a.faces[j].c != b.faces[j].c)
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> file(data, size);
    MeshData mesh;
    std::string reason;
    if (read_off_mesh(file, mesh, reason)) check_indices(mesh);
    mesh = {};
    if (!read_obj_mesh(file, mesh, reason)) return 0;
    check_indices(mesh);
    const std::string text = format_obj_mesh(mesh.vertices, mesh.faces);
    MeshData back;
    check(
        read_obj_mesh({reinterpret_cast<const uint8_t*>(text.data()), text.size()}, back, reason));
    check(same(mesh, back));
    return 0;
}
