#pragma once
// Writer of the OBJ text format: "v x y z" lines, then "f a b c" lines with
// one-based indices. Coordinates are written with the shortest digits that
// read back to the same f32 values.

#include <span>
#include <string>

#include "core/mesh_types.h"

// The whole text of a mesh; either list may be empty.
std::string format_obj_mesh(std::span<const Vec3> vertices, std::span<const Face> faces);
