#pragma once
// The mesh writers by file name: ".obj" text, ".ply" binary, ".stl" binary,
// ".glb" binary glTF, ".3ds" and ".asc", the extension in either case.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/mesh_types.h"

// True if `path` names a format a writer exists for.
bool is_writable_mesh_path(const std::string& path);

// The bytes of the mesh in the format of `path`'s extension. Returns false
// with a one-line reason for an unknown extension or a mesh the format cannot
// hold (no vertex for ".glb", more than 4 GiB for the binary formats).
bool encode_mesh_file(const std::string& path, std::span<const Vec3> vertices,
                      std::span<const Face> faces, std::vector<uint8_t>& bytes,
                      std::string& reason);
