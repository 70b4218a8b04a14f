#include "raster/node_plot.h"

#include <cstddef>

void node_plot(const Vec3* view_vertices, int count, RasterTarget target) {
    for (int i = 0; i < count; ++i) {
        const int x = round_saturate_i16(view_vertices[i].x);
        const int y = round_saturate_i16(view_vertices[i].y);
        if (x >= 0 && x < target.width && y >= 0 && y < target.height)
            target.frame[std::ptrdiff_t(y) * target.width + x] = kNodeColour;
    }
}
