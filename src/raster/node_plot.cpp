/*
 * Rounds a vertex's view position to one pixel and overwrites it if the clipped band holds it.
 */
#include "raster/node_plot.h"

#include <algorithm>
#include <cstddef>

void plot_node(Vec3 view_position, RasterBand band, RasterTarget target) {
    const int x = round_saturate_i16(view_position.x);
    const int y = round_saturate_i16(view_position.y);
    // Intersecting with the target keeps the frame index in bounds when the band overhangs it.
    const int top = std::max<int>(band.top, 0), bottom = std::min<int>(band.bottom, target.height);
    const int left = std::max<int>(band.left, 0), right = std::min<int>(band.right, target.width);
    if (x >= left && x < right && y >= top && y < bottom)
        target.frame[std::ptrdiff_t(y) * target.width + x] = kNodeColour;
}
