#pragma once
// Writer of the binary PLY format (little-endian): a header of a vertex
// element with float x, y, z and a face element with a list of uchar count
// and uint indices, then the records.

#include <cstdint>
#include <span>
#include <vector>

#include "core/mesh_types.h"

// The whole file of a mesh; either list may be empty.
std::vector<uint8_t> encode_ply_mesh(std::span<const Vec3> vertices, std::span<const Face> faces);
