#pragma once
// Normals drawn as short cyan lines over the finished frame.

#include "core/scene.h"

inline constexpr uint32_t kNormalColour = 0x00FFFF;
inline constexpr float kNormalLength = 30.0f; // pixels

// For each face in order: from its centroid c (face_centroid of its three
// view_vertices) to e = c + 30 view_face_normals[f], both rounded to the
// nearest pixel (ties to even), drawn only when c and e both lie in
// 4 < x <= render_width - 4 and 4 < y <= render_height - 4; a normal that
// leaves that range is not drawn at all. Faces with a vertex beyond
// vertex_count are passed over.
void draw_face_normals(Scene& scene);

// For each vertex in order: from e = p + 30 view_normals[i] to p =
// view_vertices[i], rounded and kept to the range as above.
void draw_vertex_normals(Scene& scene);
