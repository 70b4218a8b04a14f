// Feeds arbitrary bytes to the PLY reader. Every mesh it takes must hold
// only faces whose indices are below its vertex count; it is written again
// as binary PLY, read back and compared exactly.

#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "io/ply_reader.h"
#include "io/ply_writer.h"

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    MeshData mesh;
    std::string reason;
    if (!read_ply_mesh({data, size}, mesh, reason)) return 0;
    const size_t n = mesh.vertices.size();
    for (const Face& f : mesh.faces) check(f.a < n && f.b < n && f.c < n);
    const std::vector<uint8_t> written = encode_ply_mesh(mesh.vertices, mesh.faces);
    MeshData back;
    check(read_ply_mesh(written, back, reason));
    check(back.vertices.size() == n && back.faces.size() == mesh.faces.size());
    for (size_t i = 0; i < n; ++i)
        check(back.vertices[i].x == mesh.vertices[i].x &&
              back.vertices[i].y == mesh.vertices[i].y && back.vertices[i].z == mesh.vertices[i].z);
    for (size_t j = 0; j < mesh.faces.size(); ++j)
        check(back.faces[j].a == mesh.faces[j].a && back.faces[j].b == mesh.faces[j].b &&
              back.faces[j].c == mesh.faces[j].c);
    return 0;
}
