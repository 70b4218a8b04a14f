#pragma once
// Small fixtures of the per-pixel (tile) filler tests: tile vertices, a float
// depth canvas, three lights of the tests' own, and the lighting arithmetic
// written out one channel at a time as the expected values.

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include "core/scene.h"
#include "core/tile_vertex.h"
#include "raster/tile_shading.h"

namespace tile_test {

inline TileVertex vertex(int x, int y, float z, Vec3 n = {0.0f, 0.0f, -1.0f}, float s = 0.0f,
                         float t = 0.0f) {
    return {{{n.x, n.y, n.z, z}}, {{s, t, z, 0.0f}}, pack_point(int16_t(x), int16_t(y))};
}

// A W x H frame of zero pixels and a depth buffer of `layers` f32 a pixel,
// every entry 6000.1.
struct FloatCanvas {
    int width, height;
    std::vector<uint32_t> frame;
    std::vector<int32_t> depth;
    std::vector<uint32_t> texture;

    FloatCanvas(int w, int h, int layers = 1)
        : width(w), height(h), frame(size_t(w * h), 0),
          depth(size_t(w * h * layers), int32_t(kFarDepthFloatBits)),
          texture(size_t(kMapEntries), 0x00FFFFFFu) {}

    RasterTarget target() { return {frame.data(), depth.data(), width, height}; }
    RasterBand whole() const { return {0, int16_t(height), 0, int16_t(width)}; }
    uint32_t pixel(int x, int y) const { return frame[size_t(y * width + x)]; }
    float z(int x, int y, int layer = 0, int layers = 1) const {
        return std::bit_cast<float>(depth[size_t((y * width + x) * layers + layer)]);
    }
};

// Three lights: one straight at the viewer, one at a slant, one from behind,
// so that for the normal (0, 0, -1) d is 1, 0.8 and -0.8.
inline void test_lights(PhongLight lights[3]) {
    lights[0] = {{{0, 0, -1, 0}}, {{40, 50, 60, 0}}, {{5, 6, 7, 0}}, {{100, 110, 120, 0}}};
    lights[1] = {{{0.6f, 0, -0.8f, 0}}, {{20, 20, 20, 0}}, {{1, 1, 1, 0}}, {{30, 30, 30, 0}}};
    lights[2] = {{{0, 0.6f, 0.8f, 0}}, {{10, 0, 0, 0}}, {{0, 0, 0, 0}}, {{0, 0, 50, 0}}};
}

inline TileInputs inputs_for(FloatCanvas& canvas, const PhongLight lights[3]) {
    return {canvas.target(), canvas.texture.data(), prepare_tile_lights(lights)};
}

inline float dot3f(const PhongLight& l, Vec3 n) {
    return l.direction.v[0] * n.x + l.direction.v[1] * n.y + l.direction.v[2] * n.z;
}

inline uint8_t byte_of(float v) {
    return uint8_t(std::clamp(int(std::nearbyint(v)), 0, 255));
}
inline uint8_t shifted_byte_of(float v) {
    return uint8_t(std::clamp(int(std::nearbyint(v)) >> 8, 0, 255));
}

// Mode 15 for unit normal n: ((d diffuse + ambient) + d^8 specular) x base.
inline uint32_t expected_phong(const PhongLight l[3], Vec3 n) {
    const float base[3] = {51, 51, 170};
    float c[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i) {
        const float d = dot3f(l[i], n);
        const float d2 = d * d, d4 = d2 * d2, d8 = d4 * d4;
        for (int k = 0; k < 3; ++k) {
            const float v =
                ((d * l[i].diffuse.v[k] + l[i].ambient.v[k]) + d8 * l[i].specular.v[k]) * base[k];
            c[k] = std::max(c[k], std::min(v, 65535.0f));
        }
    }
    return uint32_t(shifted_byte_of(c[2])) << 16 | uint32_t(shifted_byte_of(c[1])) << 8 |
           shifted_byte_of(c[0]);
}

// The light of modes 18 to 20 for unit normal n, channel k.
inline float expected_textured_light(const PhongLight l[3], Vec3 n, bool highlight, int k) {
    float c = 0;
    for (int i = 0; i < 3; ++i) {
        const float d = dot3f(l[i], n);
        const float d2 = d * d, d4 = d2 * d2, d8 = d4 * d4, d16 = d8 * d8;
        const float h = highlight ? d16 * l[i].specular.v[k] : 0.0f;
        c = std::max(c, (std::max(d, 0.0f) * l[i].diffuse.v[k] + h) + l[i].ambient.v[k]);
    }
    return std::min(c, 255.0f);
}

// The bytes a fragment of modes 18 to 20 adds over a texel of value
// `texel` in every channel, with weight w.
inline uint32_t expected_weighted(const PhongLight l[3], Vec3 n, bool highlight, float texel,
                                  float w) {
    uint32_t out = 0;
    for (int k = 0; k < 3; ++k) {
        const float c = expected_textured_light(l, n, highlight, k);
        out |= uint32_t(shifted_byte_of(std::min((c * texel) * w, 65535.0f))) << (8 * k);
    }
    return out;
}

inline uint32_t add_saturate(uint32_t a, uint32_t b) {
    uint32_t r = 0;
    for (int i = 0; i < 32; i += 8)
        r |= std::min(((a >> i) & 0xFFu) + ((b >> i) & 0xFFu), 255u) << i;
    return r;
}

} // namespace tile_test
