#pragma once
// Face and vertex normals of the current object.

#include "core/scene.h"
#include "core/worker_pool.h"

// The normal given where there is no direction to normalise: a face of zero
// area, a vertex whose face normals sum to zero or that no face uses, a face
// with an index outside the vertices. It faces the viewer, so every lighting
// lookup reads the middle of its map.
inline constexpr Vec3 kDefaultNormal = {0.0f, 0.0f, -1.0f};

// Writes face_normals[f] for f in range: normalize_fast((B - A) x (C - B)) of
// face (A, B, C), oriented by its winding; kDefaultNormal where that has no
// direction. Reads vertices and faces.
void compute_face_normals(Scene& scene, IndexRange range);

// Writes vertex_normals[v] for v in range: normalize_fast of the sum of the
// face normals of every face that lists v, added in face order (a face that
// lists v twice adds its normal twice); kDefaultNormal where the sum has no
// direction. Reads faces and face_normals, which must be complete. One pass
// over the faces, whatever the range.
void compute_vertex_normals(Scene& scene, IndexRange range);

// Workers for n faces or vertices: the calling thread alone below 200, else 4.
int normal_worker_count(int items);

// Face normals, then vertex normals, each split over normal_worker_count
// workers, with the progress message "Calculating normals .." while they run.
void compute_normals(Scene& scene);
