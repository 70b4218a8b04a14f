#pragma once
// Preparation of every new or changed object.

#include "pipeline/controls.h"
#include "pipeline/scene.h"

// Puts the object into the unit box and computes its face and vertex normals,
// texture coordinates (by the "tex. mapp." state) and, unless skip_edges, the
// edge list.
void prepare_object(Scene& scene, const Panel& panel, bool skip_edges);
