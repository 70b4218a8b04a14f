#pragma once
// The form the built-in shapes are stored in, and their loading.

#include <cstdint>
#include <span>

#include "core/scene.h"

struct ShapeVertex {
    int16_t x, y, z;
};
struct ShapeFace {
    uint16_t a, b, c;
};

// Replaces the object with the table's vertices (widened to f32) and faces
// (widened to u32), every other object array made anew; false after "Memory
// fail." with the object as it was. Every face index must be below the number
// of vertices.
bool load_shape(Scene& scene, std::span<const ShapeVertex> vertices,
                std::span<const ShapeFace> faces);
