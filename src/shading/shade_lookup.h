#pragma once
// Lookups of the 512 x 512 lighting maps by a view-space unit normal.

#include <cstdint>

#include "core/raster_types.h"
#include "core/scene.h"
#include "core/simd.h"

// Column round(nx 255 + 255) and row round(ny 255 + 255) of a unit normal, each
// rounded to nearest (ties to even); every value is held to 0..511 first so
// that no normal, however long or NaN, leads outside a map. Inline: the flat
// modes look one up for every face.
struct MapPosition {
    int32_t column, row;
};
inline MapPosition map_position(Vec3 n) {
    const F32x4 scaled = set4(n.x, n.y, 0.0f, 0.0f) * splat4(255.0f) + splat4(255.0f);
    // a NaN lane becomes 0 at the first bound (the bound is the second operand)
    const F32x4 held = min4(max4(scaled, splat4(0.0f)), splat4(511.0f));
    const I32x4 rounded = round4(held);
    return {lane(rounded, 0), lane(rounded, 1)};
}

// The shade_map texel of a view normal: row major, 512 a row.
inline uint32_t shade_lookup(const uint32_t* shade_map, Vec3 n) {
    const MapPosition p = map_position(n);
    return shade_map[p.row * kMapSize + p.column];
}

// The environment-map coordinates of a view normal: s the column, t the row,
// both 0..510 for a unit normal.
inline TexCoord sphere_coords(Vec3 n) {
    const MapPosition p = map_position(n);
    return pack_tex_coord(int16_t(p.column), int16_t(p.row));
}
