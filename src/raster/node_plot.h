#pragma once
// Nodes: one white pixel per vertex.

#include <cstdint>

#include "core/raster_types.h"
#include "core/scene.h"

inline constexpr uint32_t kNodeColour = 0x00FFFFFF;

// Sets pixel (x, y) of target.frame to white, x and y the nearest integers of
// the view position, if the pixel lies in the band (rows top <= y < bottom,
// columns left <= x < right) and in the view. Depth is neither tested nor
// written.
void plot_node(Vec3 view_position, RasterBand band, RasterTarget target);
