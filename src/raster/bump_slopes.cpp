#include "raster/bump_slopes.h"

void build_bump_slopes(const uint8_t* heights, uint32_t* slopes) {
    for (uint32_t i = 0; i <= kMapIndexMask; ++i) slopes[i] = slope_word(heights, i);
}
