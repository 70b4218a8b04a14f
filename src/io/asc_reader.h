#pragma once
// Reader of the ASC text form of a triangle mesh. It does not work line by
// line: it searches for the keywords "Vertices", "Face", "Vert", "X", "Y", "Z"
// and for digit runs, and passes over every other character. Only the first
// object of a file is read.

#include <span>

#include "core/mesh_types.h"
#include "io/object_counts.h"

// Finds the vertex and face counts and checks the whole file as the reader
// would take it: every vertex and face entry present, every coordinate finite,
// every face index below the vertex count. Returns false for anything else,
// `counts` then unchanged. Allocates nothing, so the counts it gives are known
// to fit the file before any array is sized from them.
bool count_asc_object(std::span<const uint8_t> file, ObjectCounts& counts);

// Finds the counts again and writes the vertices (in file order) and faces
// (indices as written, zero-based) to the front of the two destinations.
// Fails without writing past either destination when the file is not a valid
// object or its counts exceed the destinations' sizes; the destinations may
// then hold part of the object.
bool read_asc_object(std::span<const uint8_t> file, std::span<Vec3> vertices, std::span<Face> faces,
                     ObjectCounts& counts);
