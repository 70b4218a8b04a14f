#include "raster/phong_fill.h"

#include "raster/tile_walk.h"

namespace {

// The mode-15 colour of unit normal n.
uint32_t phong_colour(const TileLights& lights, F32x4 n) {
    const F32x4 base = object_color_lanes();
    const F32x4 d = light_dots(lights, n);
    const F32x4 d8 = power8(d);
    const F32x4 limit = splat4(65535.0f);
    F32x4 c = splat4(0.0f);
    for (int i = 0; i < 3; ++i) {
        const F32x4 di = light_lane(d, i);
        const F32x4 v = ((di * lights.diffuse[i] + lights.ambient[i]) +
                         light_lane(d8, i) * lights.specular[i]) *
                        base;
        c = max4(c, min4(v, limit));
    }
    return scaled_colour_bytes(c);
}

// The mode-16 light of unit normal n: max(d, 0) diffuse + max(d, 0)^16
// specular, the maximum over the lights from 0, limited to 255.
F32x4 phong_texture_light(const TileLights& lights, F32x4 n) {
    const F32x4 zero = splat4(0.0f);
    const F32x4 d = max4(light_dots(lights, n), zero);
    const F32x4 d16 = power16(d);
    F32x4 c = zero;
    for (int i = 0; i < 3; ++i) {
        c = max4(c, light_lane(d, i) * lights.diffuse[i] + light_lane(d16, i) * lights.specular[i]);
    }
    return min4(c, splat4(255.0f));
}

} // namespace

void fill_phong_triangle(const TileVertex& a, const TileVertex& b, const TileVertex& c,
                         RasterBand tile, const TileInputs& inputs) {
    const RasterTarget target = inputs.target;
    fill_tile_triangle(a, b, c, tile, normal_depth_values, [&](int y, int x, F32x4 normal_depth) {
        const int i = y * target.width + x;
        const float z = lane(normal_depth, 3);
        if (!(z < load_depth(target.depth, i))) return;
        target.depth[i] = std::bit_cast<int32_t>(z);
        target.frame[i] = phong_colour(inputs.lights, normalize3_fast(normal_depth));
    });
}

void fill_phong_texture_triangle(const TileVertex& a, const TileVertex& b, const TileVertex& c,
                                 RasterBand tile, const TileInputs& inputs) {
    const RasterTarget target = inputs.target;
    fill_tile_triangle(a, b, c, tile, tex_normal_values, [&](int y, int x, const TexNormal& v) {
        const int i = y * target.width + x;
        const float z = lane(v.tex, 2);
        if (!(z < load_depth(target.depth, i))) return;
        target.depth[i] = std::bit_cast<int32_t>(z);
        const F32x4 light = phong_texture_light(inputs.lights, normalize3_fast(v.normal));
        const F32x4 texel = bilinear_texel(inputs.texture, v.tex);
        target.frame[i] = scaled_colour_bytes(light * texel);
    });
}
