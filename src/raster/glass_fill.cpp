#include "raster/glass_fill.h"

#include "raster/tile_walk.h"

namespace {

// The mode-17 colour bytes of unit normal n.
uint32_t glass_colour(const TileLights& lights, F32x4 n, bool front) {
    const F32x4 zero = splat4(0.0f);
    // n.z made non-negative: the sign bit of lane 2 cleared
    n = as_float4(as_int4(n) & set4(-1, -1, 0x7FFFFFFF, -1));
    const F32x4 d = light_dots(lights, n);
    const F32x4 d8 = front ? power8(d) : zero;
    const F32x4 limit = splat4(255.0f);
    F32x4 c = zero;
    for (int i = 0; i < 3; ++i) {
        const F32x4 h = front ? light_lane(d8, i) * lights.specular[i] : zero;
        c = max4(c, min4((light_lane(d, i) * lights.diffuse[i] + h) + lights.ambient[i], limit));
    }
    return pack_bytes4(round4(c));
}

} // namespace

void depth_prepass_triangle(const TileVertex& a, const TileVertex& b, const TileVertex& c,
                            RasterBand clip, RasterTarget target) {
    fill_tile_triangle(a, b, c, without_row_zero(clip), depth_value, [&](int y, int x, float z) {
        const int i = y * target.width + x;
        if (z < load_depth(target.depth, i)) target.depth[i] = std::bit_cast<int32_t>(z);
    });
}

void fill_glass_triangle(const TileVertex& a, const TileVertex& b, const TileVertex& c,
                         RasterBand tile, const TileInputs& inputs) {
    const RasterTarget target = inputs.target;
    fill_tile_triangle(a, b, c, tile, normal_depth_values, [&](int y, int x, F32x4 normal_depth) {
        const int i = y * target.width + x;
        const bool front = matches_depth(lane(normal_depth, 3), load_depth(target.depth, i));
        const uint32_t colour = glass_colour(inputs.lights, normalize3_fast(normal_depth), front);
        target.frame[i] = add_bytes_saturate(target.frame[i], colour);
    });
}

void fill_glass_texture_triangle(const TileVertex& a, const TileVertex& b, const TileVertex& c,
                                 RasterBand tile, const TileInputs& inputs) {
    const RasterTarget target = inputs.target;
    fill_tile_triangle(a, b, c, tile, tex_normal_values, [&](int y, int x, const TexNormal& v) {
        const int i = y * target.width + x;
        const bool front = matches_depth(lane(v.tex, 2), load_depth(target.depth, i));
        const F32x4 light = light_textured(inputs.lights, normalize3_fast(v.normal), front);
        const uint32_t colour = scaled_colour_bytes(light * bilinear_texel(inputs.texture, v.tex));
        target.frame[i] = add_bytes_saturate(target.frame[i], colour);
    });
}
