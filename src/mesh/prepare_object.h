#pragma once
// Preparation of every new or changed object.

#include "core/scene.h"
#include "mesh/tex_coords.h"

// Puts the object into the unit box and computes its face and vertex normals,
// texture coordinates (by `mapping`, the "tex. mapp." state) and, unless
// skip_edges, the edge list.
void prepare_object(Scene& scene, int mapping, bool skip_edges);
