#pragma once
// Writer of binary glTF 2.0 (.glb): one scene with one node and one mesh of
// one primitive, POSITION as f32 VEC3 and the faces as u32 indices, both in
// the file's one buffer.

#include <cstdint>
#include <span>
#include <vector>

#include "core/mesh_types.h"

// The whole file of a mesh of at least one vertex. Without faces the
// primitive holds the vertices as points, the only way the format stores
// vertices without triangles.
std::vector<uint8_t> encode_glb_mesh(std::span<const Vec3> vertices, std::span<const Face> faces);
