#pragma once
// Texture coordinates: one TexCoord per vertex, by a projection of the
// model-space vertices.

#include "core/scene.h"

// States of the "tex. mapp." button.
enum TexMapping : int {
    kMapPlaneXY = 0, // "p.xy": s = 256 x + 256, t = 256 y + 256
    kMapPlaneXZ = 1, // "p.xz": s = 256 y + 256 (from y), t = 256 z + 256
    kMapPlaneYZ = 2, // "p.yz": s = 256 z + 256, t = 256 y + 256
    kMapSphere = 3,  // "sph.": s = 256 atan2(x, z) / 2 pi + 256,
                     //         t = 256 atan2(y, |(x, y, z)|) / pi + 256
};

// Fills tex_coords[0 .. vertex_count) from vertices: s in the low and t in the
// high half, each rounded to nearest (ties to even) in extended precision and
// kept as its low 16 bits. A vertex whose coordinates are not numbers gets
// (0, 0). Inside the unit box the planar projections give 0 .. 512.
void compute_tex_coords(Scene& scene, int mapping_state);
