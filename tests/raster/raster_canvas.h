#pragma once
// A small frame and depth buffer for exact-pixel tests of the fillers.

#include <bit>
#include <cstdint>
#include <vector>

#include "core/raster_types.h"
#include "core/scene.h"

namespace raster_test {

struct Canvas {
    int width, height;
    std::vector<uint32_t> frame;
    std::vector<int32_t> depth;

    Canvas(int w, int h, int32_t far = kFarDepthFixed)
        : width(w), height(h), frame(size_t(w * h), 0), depth(size_t(w * h), far) {}

    RasterTarget target() { return {frame.data(), depth.data(), width, height}; }
    RasterBand whole() const { return {0, int16_t(height), 0, int16_t(width)}; }
    uint32_t pixel(int x, int y) const { return frame[size_t(y * width + x)]; }
    int32_t z(int x, int y) const { return depth[size_t(y * width + x)]; }
    float zf(int x, int y) const { return std::bit_cast<float>(z(x, y)); }
    int written() const {
        int n = 0;
        for (uint32_t p : frame) n += p != 0;
        return n;
    }
};

// A 512 x 512 map whose entry i holds i, so a pixel shows the texel it read.
inline std::vector<uint32_t> index_map() {
    std::vector<uint32_t> map(static_cast<size_t>(kMapEntries));
    for (uint32_t i = 0; i < map.size(); ++i) map[i] = i;
    return map;
}

// The index_map entry of column s and row t.
inline uint32_t texel_of(int s, int t) {
    return uint32_t(t * 512 + s);
}

inline float far_depth_float() {
    return std::bit_cast<float>(kFarDepthFloatBits);
}

} // namespace raster_test
