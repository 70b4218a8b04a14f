#pragma once
// The reply of the import helper: the triangles it read from a file, or the
// reason it could not. The program decodes it as it decodes any outside
// file, and keeps it as the object's bytes for the re-read.
//
// Layout, all numbers little-endian u32 or f32:
//   0 "LMSH" | 4 status: 0 mesh, 1 failure
//   mesh:    8 V | 12 F | 16 V records of f32 x, y, z | F records of u32 A, B, C
//   failure: 8 length N | 12 N bytes of text
// The size must be exactly what the counts give.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/mesh_types.h"
#include "io/object_counts.h"

// A mesh read into plain vectors by a reader that allocates as it goes.
struct MeshData {
    std::vector<Vec3> vertices;
    std::vector<Face> faces;
};

// The reply bytes of a mesh; the counts must fit in u32.
std::vector<uint8_t> encode_mesh_reply(std::span<const Vec3> vertices, std::span<const Face> faces);

// The reply bytes of a failure with its reason.
std::vector<uint8_t> encode_failure_reply(std::string_view reason);

// True if `reply` begins with the reply magic.
bool is_mesh_reply(std::span<const uint8_t> reply);

// Checks a whole mesh reply: its size matches its counts, both counts fit in
// int32, every coordinate is finite and every index below V. Returns false
// for anything else (a failure reply too), `counts` then unchanged.
bool count_mesh_reply(std::span<const uint8_t> reply, ObjectCounts& counts);

// Writes the reply's vertices and faces to the front of the destinations.
// Fails without writing past either when the reply is not a valid mesh reply
// or its counts exceed the destinations' sizes.
bool read_mesh_reply(std::span<const uint8_t> reply, std::span<Vec3> vertices,
                     std::span<Face> faces, ObjectCounts& counts);

// The reason of a failure reply; false if `reply` is no valid failure reply.
bool read_failure_reply(std::span<const uint8_t> reply, std::string& reason);
