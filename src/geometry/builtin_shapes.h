#pragma once
// The two objects built into the program: a heart and a tetrahedron.

#include "core/scene.h"

inline constexpr int kHeartVertexCount = 76;
inline constexpr int kHeartFaceCount = 108;

// Replace the object with the shape: vertex_count and face_count become its
// counts (76 and 108 for the heart, 4 and 4 for the tetrahedron), vertices and
// faces hold its tables and every other object array is made anew for them.
// Each shape is a closed surface wound so that (B - A) x (C - B) points out;
// the raw coordinates only fix its proportions, so the caller prepares the
// object next. If the arrays cannot be had, "Memory fail." has been shown and
// they return false with the object as it was.
bool load_heart_shape(Scene& scene);
bool load_tetrahedron_shape(Scene& scene);
