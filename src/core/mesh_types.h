#pragma once
// The mesh's element types: positions and normals, triangles and edges as
// indices into the vertices.

#include <cstdint>

struct Vec3 {
    float x, y, z;
};

// Four f32 lanes, aligned for vector loads.
struct alignas(16) Vec4 {
    float v[4];
};

struct Face {
    uint32_t a, b, c;
};

struct Edge {
    uint32_t a, b;
};
