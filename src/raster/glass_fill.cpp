#include "raster/glass_fill.h"

#include "raster/tile_walk.h"

namespace {

// One light's mode-17 term: min((d diffuse + h) + ambient, 255), h the
// highlight term or 0.
F32x4 glass_term(F32x4 d, F32x4 h, F32x4 diffuse, F32x4 ambient) {
    return min4((d * diffuse + h) + ambient, splat4(255.0f));
}

// The mode-17 colour bytes of unit normal n.
uint32_t glass_colour(const TileLights& l, F32x4 n, bool front) {
    const F32x4 zero = splat4(0.0f);
    // n.z made non-negative: the sign bit of lane 2 cleared
    n = as_float4(as_int4(n) & set4(-1, -1, 0x7FFFFFFF, -1));
    const F32x4 d = light_dots(l, n);
    F32x4 h0 = zero, h1 = zero, h2 = zero;
    if (front) {
        const F32x4 d8 = power8(d);
        h0 = broadcast_lane<0>(d8) * l.specular[0];
        h1 = broadcast_lane<1>(d8) * l.specular[1];
        h2 = broadcast_lane<2>(d8) * l.specular[2];
    }
    F32x4 c = max4(zero, glass_term(broadcast_lane<0>(d), h0, l.diffuse[0], l.ambient[0]));
    c = max4(c, glass_term(broadcast_lane<1>(d), h1, l.diffuse[1], l.ambient[1]));
    c = max4(c, glass_term(broadcast_lane<2>(d), h2, l.diffuse[2], l.ambient[2]));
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
        const bool front = matches_depth(lane_at<3>(normal_depth), load_depth(target.depth, i));
        const uint32_t colour = glass_colour(inputs.lights, normalize3_fast(normal_depth), front);
        target.frame[i] = add_bytes_saturate(target.frame[i], colour);
    });
}

void fill_glass_texture_triangle(const TileVertex& a, const TileVertex& b, const TileVertex& c,
                                 RasterBand tile, const TileInputs& inputs) {
    const RasterTarget target = inputs.target;
    fill_tile_triangle(a, b, c, tile, tex_normal_values, [&](int y, int x, const TexNormal& v) {
        const int i = y * target.width + x;
        const bool front = matches_depth(lane_at<2>(v.tex), load_depth(target.depth, i));
        const F32x4 light = light_textured(inputs.lights, normalize3_fast(v.normal), front);
        const uint32_t colour = scaled_colour_bytes(light * bilinear_texel(inputs.texture, v.tex));
        target.frame[i] = add_bytes_saturate(target.frame[i], colour);
    });
}
