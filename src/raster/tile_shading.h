#pragma once
// What the per-pixel fillers light a pixel with: the three phong_lights laid
// out for four-lane work, the shared targets, and the lighting and texel
// steps every tile-mode pixel kernel is built from.

#include <bit>
#include <cstdint>

#include "core/raster_types.h"
#include "core/scene.h"
#include "core/simd.h"

// The three phong_lights: directions as rows (lane i of dir_x is light i's x;
// lane 3 is 0), colours as one vector a light.
struct TileLights {
    F32x4 dir_x, dir_y, dir_z;
    F32x4 diffuse[3], ambient[3], specular[3];
    // the same values each in all four lanes, for the kernels that light four
    // pixels at once (a lane a pixel): direction x, y, z and the blue, green,
    // red and top lanes
    struct Splats {
        F32x4 direction[3], diffuse[4], ambient[4], specular[4];
    } splats[3];
    // and each in eight floats, for the eight-pixel kernels, which read them
    // as operands straight from memory
    struct Splats8 {
        alignas(32) float direction[3][8];
        alignas(32) float diffuse[4][8];
        alignas(32) float ambient[4][8];
        alignas(32) float specular[4][8];
    } splats8[3];
};

// Lays out the three lights; reads lanes 0..2 of each direction.
TileLights prepare_tile_lights(const PhongLight lights[3]);

// The targets and images of a tile filler: target.depth holds f32 bits (four a
// pixel in mode 19), target.width is the row stride; texture is the 512 x 512
// TextureImage (read by the textured modes only); wide lets the passes of
// modes 15 to 20 take eight pixels at once (only where cpu_has_wide_lanes();
// same bits).
struct TileInputs {
    RasterTarget target;
    const uint32_t* texture;
    TileLights lights;
    bool wide = false;
};

// object_color 0x00AA3333, the tint of mode 15, as floats: blue 51, green 51,
// red 170 (and 0 in lane 3).
inline constexpr float kObjectColor[3] = {51.0f, 51.0f, 170.0f};
inline F32x4 object_color_lanes() {
    return set4(kObjectColor[0], kObjectColor[1], kObjectColor[2], 0.0f);
}

inline float load_depth(const int32_t* depth, int i) {
    return std::bit_cast<float>(depth[i]);
}

// The per-light dot products d = L.direction . n (lanes 0..2), n a unit normal.
inline F32x4 light_dots(const TileLights& lights, F32x4 n) {
    return dot3_rows(lights.dir_x, lights.dir_y, lights.dir_z, n);
}

// d^8 and d^16 lane by lane, by repeated squaring.
inline F32x4 power8(F32x4 d) {
    const F32x4 d2 = d * d;
    const F32x4 d4 = d2 * d2;
    return d4 * d4;
}
inline F32x4 power16(F32x4 d) {
    const F32x4 d8 = power8(d);
    return d8 * d8;
}

// The light of the textured transparent modes (18, 19, 20): for each light
// v = (max(d, 0) diffuse + h) + ambient with h = d^16 specular on a
// highlighted fragment (d^16 taken before the clamp, so it is even in d), else
// 0 (a sum that leaves the rest exact, so it is left out); C = max over the
// lights from 0, then min(C, 255).
inline F32x4 light_textured(const TileLights& lights, F32x4 n, bool highlight) {
    const F32x4 zero = splat4(0.0f);
    const F32x4 d = light_dots(lights, n);
    const F32x4 lit = max4(d, zero);
    if (!highlight) {
        F32x4 c = max4(zero, (broadcast_lane<0>(lit) * lights.diffuse[0]) + lights.ambient[0]);
        c = max4(c, (broadcast_lane<1>(lit) * lights.diffuse[1]) + lights.ambient[1]);
        c = max4(c, (broadcast_lane<2>(lit) * lights.diffuse[2]) + lights.ambient[2]);
        return min4(c, splat4(255.0f));
    }
    const F32x4 d16 = power16(d);
    F32x4 c = max4(zero, (broadcast_lane<0>(lit) * lights.diffuse[0] +
                          broadcast_lane<0>(d16) * lights.specular[0]) +
                             lights.ambient[0]);
    c = max4(c, (broadcast_lane<1>(lit) * lights.diffuse[1] +
                 broadcast_lane<1>(d16) * lights.specular[1]) +
                    lights.ambient[1]);
    c = max4(c, (broadcast_lane<2>(lit) * lights.diffuse[2] +
                 broadcast_lane<2>(d16) * lights.specular[2]) +
                    lights.ambient[2]);
    return min4(c, splat4(255.0f));
}

// The bilinear texel at (s, t) = lanes 0, 1 of tex, each channel a float lane
// (blue, green, red, top byte): s and t clamped to 0..510 (the lower clamp
// only guards against rounding below 0), truncated to si, ti with fractions
// fs, ft, and X = T00 (1-fs)(1-ft) + T10 fs (1-ft) + T01 (1-fs) ft + T11 fs ft
// with the weights formed first and the four terms summed in that order.
inline F32x4 bilinear_texel(const uint32_t* texture, F32x4 tex) {
    const F32x4 st = max4(min4(tex, splat4(510.0f)), splat4(0.0f));
    const I32x4 whole = truncate4(st);
    const F32x4 fraction = st - to_float4(whole);
    const int index = lane(whole, 1) * 512 + lane(whole, 0);
    const F32x4 one = splat4(1.0f);
    const F32x4 fs = broadcast_lane<0>(fraction), ft = broadcast_lane<1>(fraction);
    const F32x4 gs = one - fs, gt = one - ft;
    const F32x4 t00 = bytes_to_float4(texture[index]);
    const F32x4 t10 = bytes_to_float4(texture[index + 1]);
    const F32x4 t01 = bytes_to_float4(texture[index + 512]);
    const F32x4 t11 = bytes_to_float4(texture[index + 513]);
    return ((t00 * (gs * gt) + t10 * (fs * gt)) + t01 * (gs * ft)) + t11 * (fs * ft);
}

// Bytes 0..2 of a pixel from four float lanes: each rounded to nearest (ties
// to even), shifted right by 8 with sign and saturated to 0..255; byte 3 is 0.
inline uint32_t scaled_colour_bytes(F32x4 c) {
    return pack_bytes4(shift_right4(round4(c), 8)) & 0x00FFFFFFu;
}

// The textured transparent pixel: (C x X) x weight, limited to 65535, as
// bytes 0..2 (scaled_colour_bytes).
inline uint32_t weighted_texel_bytes(F32x4 light, F32x4 texel, float weight) {
    return scaled_colour_bytes(min4((light * texel) * splat4(weight), splat4(65535.0f)));
}

// z - 1.1 < stored <= z + 1.1: the fragment at depth z is the surface stored.
inline constexpr float kFrontTolerance = 1.1f;
inline bool matches_depth(float z, float stored) {
    return z - kFrontTolerance < stored && stored <= z + kFrontTolerance;
}

// Bit k set where byte k of `flags` is 1, each byte 0 or 1: the eight bits
// gathered into the top byte by one multiplication.
inline int byte_flag_bits(uint64_t flags) {
    return int((flags * 0x0102040810204080ull) >> 56);
}
