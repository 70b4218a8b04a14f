// Compile-time checks: a filler handed a screen point where a texture
// coordinate belongs, or a bare integer for either, does not compile.

#include <concepts>
#include <cstdint>
#include <type_traits>

#include "raster/bump_fill.h"
#include "raster/texture_triangle.h"

namespace {

// fill_texture_triangle called with corners built from a point, a depth and
// map coordinates of the given types.
template <typename Point, typename Coord>
concept TextureFillerTakes = requires(Point p, int16_t z, Coord c, RasterBand band,
                                      const uint32_t* map, RasterTarget t) {
    fill_texture_triangle({p, z, c}, {p, z, c}, {p, z, c}, band, map, t);
};

static_assert(TextureFillerTakes<PackedPoint, TexCoord>);
static_assert(!TextureFillerTakes<PackedPoint, PackedPoint>);
static_assert(!TextureFillerTakes<TexCoord, TexCoord>);
static_assert(!TextureFillerTakes<PackedPoint, uint32_t>);
static_assert(!TextureFillerTakes<uint32_t, TexCoord>);

// fill_bump_triangle with the texture and environment coordinates of the given
// types: a point in either place does not compile.
template <typename Tex, typename Env>
concept BumpFillerTakes = requires(PackedPoint p, int16_t z, Tex tex, Env env, RasterBand band,
                                   BumpMaps maps, RasterTarget t) {
    fill_bump_triangle({p, z, tex, env}, {p, z, tex, env}, {p, z, tex, env}, band, maps, t);
};

static_assert(BumpFillerTakes<TexCoord, TexCoord>);
static_assert(!BumpFillerTakes<PackedPoint, TexCoord>);
static_assert(!BumpFillerTakes<TexCoord, PackedPoint>);

// The readers take their own type only.
static_assert(std::is_invocable_v<decltype(&tex_s), TexCoord>);
static_assert(!std::is_invocable_v<decltype(&tex_s), PackedPoint>);
static_assert(!std::is_invocable_v<decltype(&point_x), TexCoord>);
static_assert(!std::is_convertible_v<uint32_t, PackedPoint>);
static_assert(!std::is_convertible_v<PackedPoint, uint32_t>);

} // namespace
