#pragma once
// Reader of the PLY format, text and binary (either byte order): a header of
// elements with their properties, then the element records in header order.
// The "vertex" element gives the positions from its x, y and z properties
// (any number type); the "face" element gives the polygons from its list
// property "vertex_indices" (or "vertex_index"). Every other element and
// property is passed over.

#include <span>
#include <string>

#include "io/mesh_reply.h"

// Reads the vertices in file order and the faces in file order, each face of
// n > 3 corners as the fan (i1, ik, ik+1); faces of fewer than three corners
// are left out. Header lines other than format, element, property and
// end_header are passed over. Returns false with a one-line reason for a
// header it does not take (no "ply" line, an unknown format or type, no
// end_header, a vertex element without x, y or z), records the file does not hold in full, a
// coordinate that is not finite or an index not below the vertex count;
// `mesh` is then unchanged.
bool read_ply_mesh(std::span<const uint8_t> file, MeshData& mesh, std::string& reason);
