#pragma once
// The clear of one worker's part of the view, run by that worker just before
// it draws the part, while the part's rows sit in its cache.

#include <cstdint>

#include "core/raster_types.h"

// What a raster worker clears of its part: nothing (the frame's clears ran
// before), the depth buffer to the mode's far value, or the depth buffer and
// the picture (to black).
struct ViewClear {
    bool depth = false;
    bool frame = false;
};

// Clears the part's rows and columns of target as `clear` says: each pixel's
// depth_words(mode) depth words to far_depth_bits(mode), each pixel to 0. The
// part lies in the target (asserted).
void clear_view_part(const RasterTarget& target, RasterBand part, ViewClear clear, int mode);
