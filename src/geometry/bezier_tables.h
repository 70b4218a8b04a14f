#pragma once
// The constant tables of the three Bezier patch sets: the teapot, the teacup
// and the teaspoon, in the order of BezierSetId.

#include <cstdint>
#include <span>

#include "core/geometry_state.h"

// One set as stored: control points, and 16 indices a patch counting from 1
// (index k names points[k - 1]), row-major 4 x 4 nets.
struct BezierTable {
    std::span<const Vec3> points;
    std::span<const uint16_t> indices_from_one;
};

// pot: 32 patches on 306 points, cup: 26 on 251, spoon: 16 on 256; 1184
// indices in all.
extern const BezierTable kBezierTables[kBezierSetCount];
