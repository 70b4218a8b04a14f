#pragma once
// Reader of the OBJ text format's geometry: "v x y z" lines (any values after
// the third, a weight or a colour, are ignored; a coordinate is the number at
// the front of its word, so "3.1+e2" reads 3.1) and "f" lines whose corners
// are "i", "i/t", "i//n" or "i/t/n", with negative indices counting back from
// the last vertex read so far. Every object and group of the file goes into
// the one mesh. Points ("p"), lines ("l"), texture coordinates, normals,
// materials and every other statement are passed over; "#" starts a comment.

#include <span>
#include <string>

#include "io/mesh_reply.h"

// Reads the vertices in file order and the faces in file order, each face of
// n > 3 corners as the fan (i1, ik, ik+1); faces of fewer than three corners
// are left out. Returns false with a one-line reason when a "v" line does not
// start with three finite numbers, a corner is not an index, an index is 0 or
// does not name a vertex of the file, or the file holds no vertex; `mesh` is
// then unchanged.
bool read_obj_mesh(std::span<const uint8_t> file, MeshData& mesh, std::string& reason);
