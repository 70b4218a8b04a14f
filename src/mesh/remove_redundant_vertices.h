#pragma once
// Merging of vertices that lie within a tolerance of each other.

#include "core/scene.h"

// Merges close vertices and drops the faces that collapse. Vertices are taken
// in order; vertex i takes over every earlier vertex j still present whose
// position q satisfies p - t < q <= p + t in each coordinate (p is i's
// position, in f32): j is removed and the faces that named j name i. So of a
// group of close vertices the last survives with its own position, and merges
// chain through close neighbours. With normal_care, j must also have a normal
// within (n - 0.00001, n + 0.00001] of i's normal n in each component and be
// joined to i by an edge of the edge list, so coinciding copies along a seam
// stay apart. Then the survivors are numbered in order, faces with two equal
// indices are dropped, and vertex_count and face_count become the numbers
// kept. Reads vertices and faces (with normal_care also vertex_normals and the
// sorted edge list, which must be current); every face index must be below
// vertex_count. Only a finite tolerance above 0 merges; faces are compacted
// whatever it is. Shows "Remove redundant vertices .." and blanks the strip
// when done. If its working lists cannot be had it shows "Memory fail." and
// changes nothing. Near-linear: the earlier vertices are found through a grid
// of cells of size 2 t.
void remove_redundant_vertices(Scene& scene, float tolerance, bool normal_care);
