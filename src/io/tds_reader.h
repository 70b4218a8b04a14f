#pragma once
// Reader of the 3DS binary chunk format. Every triangle-mesh object of a file
// is read and merged into one mesh, in file order.
//
// The walk is flat: it enters only the chunks it looks for (main 0x4D4D,
// editor 0x3D3D, named object 0x4000, triangle mesh 0x4100, vertex list
// 0x4110, face list 0x4120) and steps over every other chunk by its length.
// Each chunk it looks at must lie wholly inside its parent, and its length
// must cover at least its own header. An object chunk without a mesh (a light,
// a camera) contributes nothing; a mesh must hold a vertex list and a face
// list. All numbers are little-endian.

#include <span>

#include "core/mesh_types.h"
#include "io/object_counts.h"

// Checks the whole file and gives the totals of vertices and faces over all
// mesh objects. The file must begin with 0x4D4D, its main chunk length must
// equal the file size, every vertex and face list must fit its chunk, every
// coordinate must be finite and every face index below its object's vertex
// count. Returns false for anything else, `totals` then unchanged. Allocates
// nothing, so the totals it gives are known to fit the file.
bool count_3ds_object(std::span<const uint8_t> file, ObjectCounts& totals);

// Writes every object's vertices and faces to the front of the destinations
// and gives the same totals. Face indices count from the first vertex this
// call writes (the second object's face (0, 1, 2) after an object of 8
// vertices becomes (8, 9, 10)). Fails without writing past either destination
// when the file is not valid or its totals exceed the destinations' sizes.
bool read_3ds_object(std::span<const uint8_t> file, std::span<Vec3> vertices, std::span<Face> faces,
                     ObjectCounts& totals);
