#pragma once
// Rounding a view position to the screen values the fillers receive.

#include "core/raster_types.h"
#include "core/scene.h"

// The vector form of pack_view_point, with the i16 depth that
// build_raster_vertices keeps for every vertex.
ScreenVertex screen_vertex(Vec3 view_position);

// The screen_vertex points of view positions p[0] .. p[3], lane by lane.
void screen_points4(const Vec3* p, PackedPoint* out);
