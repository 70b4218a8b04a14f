#pragma once
// Midpoint subdivision of the faces inside the texture-area rectangle.

#include "core/scene.h"

// The part of the view whose faces are split, in view pixels: a point is
// inside when min x < x <= max x and min y < y <= max y of the two corners,
// and with near_only also its view depth has its sign bit set.
struct SplitArea {
    float corner_a[2];
    float corner_b[2];
    bool near_only; // "t&d wh|pos" on "posi"
};

// Splits every face (A, B, C) whose three edge midpoints, mapped by the last
// frame's view_matrix plus view_center, lie inside the area into (A, mAB, mAC),
// (mAB, mBC, mAC), (mAB, B, mBC), (mAC, mBC, C), in place of the face; other
// faces stay as they are, in order. The vertices become the old ones followed
// by the midpoint b + (a - b) x 0.5 of every edge e = (a, b) of the edge list at
// vertex_count + e, used or not, so vertex_count grows by edge_count; a face
// edge missing from the list has no midpoint and keeps its face whole. Reads
// the current, sorted edge list; replaces vertices and faces with new arrays
// (the other object arrays are left for the caller to allocate anew) and sets
// vertex_count and face_count. Runs on four workers of the scene's pool; shows
// "Do triangulation .." and blanks the strip when done. If the new arrays
// cannot be had it shows "Memory fail." and returns false with the object as
// it was.
bool triangulate_object(Scene& scene, const SplitArea& area);
