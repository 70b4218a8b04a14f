#include "raster/weighted_fill.h"

#include "raster/tile_walk.h"

void insert_layer_depth(float list[4], float z) {
    const F32x4 layers = load4(list);
    switch (maskbits4(less4(splat4(z), layers))) {
    case 0b1111:
        store4(list, set4(z, list[0], list[1], list[2]));
        break;
    case 0b1110:
        store4(list, set4(list[0], z, list[1], list[2]));
        break;
    case 0b1100:
        store4(list, set4(list[0], list[1], z, list[2]));
        break;
    case 0b1000:
        list[3] = z;
        break;
    default:
        break;
    }
}

void layer_prepass_triangle(const TileVertex& a, const TileVertex& b, const TileVertex& c,
                            RasterBand clip, RasterTarget target) {
    float* lists = reinterpret_cast<float*>(target.depth);
    fill_tile_triangle(a, b, c, without_row_zero(clip), depth_value, [&](int y, int x, float z) {
        insert_layer_depth(lists + 4 * (y * target.width + x), z);
    });
}

float layer_weight(int matched) {
    switch (matched) {
    case 0b0001:
        return 0.8f;
    case 0b0010:
        return 0.5f;
    case 0b0100:
        return 0.3f;
    case 0b1000:
        return 0.2f;
    default:
        return 0.1f;
    }
}

void fill_weighted_triangle(const TileVertex& a, const TileVertex& b, const TileVertex& c,
                            RasterBand tile, const TileInputs& inputs) {
    const RasterTarget target = inputs.target;
    const F32x4 tolerance = splat4(kFrontTolerance);
    fill_tile_triangle(
        a, b, c, without_row_zero(tile), tex_normal_values, [&](int y, int x, const TexNormal& v) {
            const int i = y * target.width + x;
            const F32x4 layers = as_float4(load4(target.depth + 4 * i));
            const F32x4 z = broadcast_lane<2>(v.tex);
            const int matched =
                maskbits4(less4(z - tolerance, layers) & less_equal4(layers, z + tolerance));
            const F32x4 light =
                light_textured(inputs.lights, normalize3_fast(v.normal), matched == 0b0001);
            const F32x4 texel = bilinear_texel(inputs.texture, v.tex);
            const uint32_t colour = weighted_texel_bytes(light, texel, layer_weight(matched));
            target.frame[i] = add_bytes_saturate(target.frame[i], colour);
        });
}
