#pragma once
// Nodes: one white pixel per vertex.

#include <cstdint>

#include "core/raster_types.h"
#include "core/scene.h"

inline constexpr uint32_t kNodeColour = 0x00FFFFFF;

// For each of the `count` view positions in order, sets pixel (x, y) of
// target.frame to white, x and y the nearest integers of the position, if
// 0 <= x < width and 0 <= y < height. Depth is neither tested nor written.
void node_plot(const Vec3* view_vertices, int count, RasterTarget target);
