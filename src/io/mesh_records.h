#pragma once
// The vertex and face records the binary mesh formats share: f32 x, y, z and
// u32 A, B, C, little-endian.

#include <span>
#include <vector>

#include "core/mesh_types.h"
#include "io/little_endian.h"

inline void append_vec3_le(std::vector<uint8_t>& out, const Vec3& v) {
    append_f32_le(out, v.x);
    append_f32_le(out, v.y);
    append_f32_le(out, v.z);
}

inline void append_face_le(std::vector<uint8_t>& out, const Face& f) {
    append_u32_le(out, f.a);
    append_u32_le(out, f.b);
    append_u32_le(out, f.c);
}

// 12 bytes a vertex, then 12 bytes a face.
inline void append_mesh_records(std::vector<uint8_t>& out, std::span<const Vec3> vertices,
                                std::span<const Face> faces) {
    for (const Vec3& v : vertices) append_vec3_le(out, v);
    for (const Face& f : faces) append_face_le(out, f);
}
