#pragma once
// Writer of the binary STL format: an 80-byte header, the u32 triangle count,
// then per triangle the f32 unit normal, the three corners and a u16 0.

#include <cstdint>
#include <span>
#include <vector>

#include "core/mesh_types.h"

// The whole file of a mesh: one record per face with an index below the
// vertex count (any other face is left out); the normal is that of the
// corners' winding, or 0 for a face without area. Vertices no face uses are
// not stored: the format has no vertex list.
std::vector<uint8_t> encode_stl_mesh(std::span<const Vec3> vertices, std::span<const Face> faces);
