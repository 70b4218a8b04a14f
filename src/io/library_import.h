#pragma once
// Reading a mesh file through the importer library. Only the import helper
// program calls this: a crash or a hang inside the library ends that process,
// never the program (see import_child.h).

#include <string>

#include "io/mesh_reply.h"

// Reads every mesh of the file at `path` (the library finds the format) and
// merges them in node order, depth first, each vertex moved by its node's
// accumulated transform; a mesh that several nodes use is taken once for each.
// Polygons are triangulated; points, lines and meshes without triangles are
// left out. A ".stl" or ".dae" file has its identical positions joined (STL
// stores no shared vertices, and the library gives each COLLADA corner its
// own); every other format keeps the library's vertex order. Returns false with the library's
// reason when the file cannot be read or holds no triangle.
bool import_with_library(const std::string& path, MeshData& mesh, std::string& reason);
