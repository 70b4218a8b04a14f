#pragma once
// Rounding a view position to the screen values the fillers receive.

#include "core/raster_types.h"
#include "core/scene.h"
#include "core/simd.h"

// The vector form of pack_view_point, with the i16 depth that
// build_raster_vertices keeps for every vertex.
ScreenVertex screen_vertex(Vec3 view_position);

// The screen_vertex points of view positions p[0] .. p[3], lane by lane.
void screen_points4(const Vec3* p, PackedPoint* out);

// The same from the lanes of the positions' x and y, as the bits of
// PackedPoint lane by lane.
inline I32x4 screen_point_lanes4(F32x4 x, F32x4 y) {
    // saturate before converting: the bounds come second, so NaN gives -32768
    const F32x4 low = splat4(-32768.0f), high = splat4(32767.0f);
    const I32x4 column = round4(min4(max4(x, low), high));
    const I32x4 row = round4(min4(max4(y, low), high));
    return shift_left4(column, 16) | (row & splat4(0xFFFF));
}
