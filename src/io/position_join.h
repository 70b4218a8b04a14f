#pragma once
// Joining the corners of a mesh that stores every triangle on its own (STL):
// vertices at the same position become one, so that the faces share them.

#include "io/mesh_reply.h"

// Keeps the first vertex of each position (-0 and 0 count as the same), in
// the order they first occur, and points every face at it. Faces keep their
// order and winding. In place; an empty mesh stays empty.
void join_identical_positions(MeshData& mesh);
