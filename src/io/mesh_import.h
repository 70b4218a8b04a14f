#pragma once
// Reading the mesh formats beyond 3DS and ASC into a mesh reply
// (mesh_reply.h): OBJ, OFF and PLY with the program's own readers (the
// library drops OBJ's shared vertices and OFF faces, and hangs or crashes on
// truncated PLY files), everything else through the importer library in the
// import helper's child process.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "io/import_child.h"

// True if the path's extension, in either case, is `extension` (".obj").
bool has_file_extension(const std::string& path, const char* extension);

// Reads the file at `path`, whose bytes are `bytes`: ".obj", ".off" and
// ".ply" with the own readers, any other with the library through `helper`. A file
// without triangles (points, lines only) is refused. On success `reply` holds a mesh reply (still
// to be checked with count_mesh_reply); otherwise returns false with a one-line reason: the
// reader's own, the library's, or why the child failed.
bool import_mesh_file(const std::string& path, std::span<const uint8_t> bytes,
                      const ImportHelper& helper, std::vector<uint8_t>& reply, std::string& reason);
