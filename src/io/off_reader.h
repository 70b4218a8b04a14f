#pragma once
// Reader of the OFF text format: a header "OFF" (or with the C, N, ST and
// their combined prefixes of per-vertex colours, normals and texture
// coordinates), the counts "V F E" (E may be left out and is not used), V
// vertex lines and F face lines
// "n i1 .. in" with an optional colour after the indices. "#" starts a
// comment anywhere, blank lines are passed over; a line's values after the
// first three of a vertex, or after the n indices of a face, are ignored.
// Binary OFF and other dimensions than three are not read.

#include <span>
#include <string>

#include "io/mesh_reply.h"

// Reads the vertices in file order and the faces in file order, each face of
// n > 3 corners as the fan (i1, ik, ik+1); faces of fewer than three corners
// are left out. Returns false with a one-line reason when the text is not such
// a file: a missing or unreadable line, a count larger than the file can hold,
// a coordinate that is not finite, an index not below V. `mesh` is then
// unchanged.
bool read_off_mesh(std::span<const uint8_t> file, MeshData& mesh, std::string& reason);
