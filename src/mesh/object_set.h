#pragma once
// A complete new set of object arrays, made apart from the scene and put in
// place of its set only once it is whole, so that a failure anywhere leaves
// the scene's object as it was.

#include "core/scene.h"

// Allocates, zero-filled, every object array of `fresh` for the counts, with
// the scene's host to report "Memory fail." through. Returns false if any
// array could not be had; the scene is not touched.
bool allocate_object_set(const Scene& scene, int32_t vertex_count, int32_t face_count,
                         Scene& fresh);

// Puts the set of `fresh` in place of the scene's, counts included, with
// edge_count 0 until the edge list is built; the old set goes to `fresh`.
// merged_vertex_count is kept but never above the new vertex_count.
void install_object_set(Scene& scene, Scene& fresh);
