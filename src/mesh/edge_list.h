#pragma once
// The list of unique undirected edges of the current mesh.

#include "core/scene.h"

// Replaces edges and edge_count with every undirected edge of the faces, once
// each, as (first, second) with first <= second, in ascending order of first and
// then of second. A face with two equal indices gives an edge (i, i). Reads only
// faces and face_count; shows "Calculating edges .." while it runs. If the
// memory it needs cannot be had it shows "Memory fail." and leaves edge_count 0.
void build_edge_list(Scene& scene);
