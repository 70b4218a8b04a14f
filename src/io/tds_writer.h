#pragma once
// Writer of the 3DS binary chunk format.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/scene.h"

// The 3DS bytes of a mesh. Up to 65,535 vertices and 65,535 faces it is one
// unnamed object, L = 41 + 12 V + 8 F bytes:
//   0 main 0x4D4D, length L | 6 editor 0x3D3D, L - 6 | 12 object 0x4000, L - 12
//   | 18 empty name (one NUL) | 19 mesh 0x4100, L - 19 | 25 vertex list 0x4110,
//   8 + 12 V | 31 u16 V, then f32 x, y, z | 33 + 12 V face list 0x4120, 8 + 8 F
//   | 39 + 12 V u16 F, then u16 A, B, C and flags 0.
// No material, mapping or keyframe chunks. A larger mesh does not fit the u16
// counts and indices: it is split into several such objects, each of at most
// 65,535 vertices and faces, by runs of consecutive faces; a vertex that faces
// of two runs share is stored in both, and vertices no face uses follow in
// objects without faces. Read back, such a file gives the same faces in the
// same order with the same corner coordinates. Faces with an index not below
// the vertex count are left out. Returns nothing when the file would pass
// the 4 GiB that its u32 lengths can describe.
std::vector<uint8_t> encode_3ds_object(std::span<const Vec3> vertices, std::span<const Face> faces);

// Writes the current object, vertices as drawn in the last frame
// (view_vertices), to `path`, replacing any file of that name. Returns false
// when the file cannot be written; the program does not report that.
bool write_3ds_object(const Scene& scene, const std::string& path = "object.3ds");
