/*
 * Rebuilds the height map and what depends on it: fill, smooth in place, then derive the slopes,
 * which come last because they are computed from the finished heights.
 */
#include "texture/bump_map.h"

#include "core/rand_range.h"
#include "raster/bump_slopes.h"

namespace {

constexpr int kSmoothingPasses = 4;
// The mask equals the modulo because kMapEntries is a power of two: for i = 0, i - 1 wraps as
// unsigned and masks to 262,143.
constexpr uint32_t kRingMask = kMapEntries - 1; // indices wrap modulo 262,144

void fill_heights(Scene& scene, int bumps_state) {
    uint8_t* heights = scene.bump_map.data();
    if (bumps_state == kBumpsTexture) {
        const uint32_t* texels = scene.texture_image.data();
        for (uint32_t i = 0; i < uint32_t(kMapEntries); ++i) {
            uint32_t t = texels[i];
            heights[i] = uint8_t(((t & 0xFF) + (t >> 8 & 0xFF) + (t >> 16 & 0xFF)) / 3);
        }
        return;
    }
    for (uint32_t i = 0; i < uint32_t(kMapEntries); ++i)
        heights[i] = uint8_t(rand_range(scene, 0, 255));
}

void smooth_heights(uint8_t* h) {
    for (uint32_t i = 0; i < uint32_t(kMapEntries); ++i) {
        uint32_t sum = h[(i - 1) & kRingMask] + h[(i + 1) & kRingMask] +
                       h[(i - kMapSize) & kRingMask] + h[(i + kMapSize) & kRingMask];
        // Four neighbours sum to at most 1020, so the mean fits a byte.
        h[i] = uint8_t(sum / 4);
    }
}

} // namespace

void build_bump_map(Scene& scene, int bumps_state) {
    if (!scene_has_maps(scene)) return;
    fill_heights(scene, bumps_state);
    for (int pass = 0; pass < kSmoothingPasses; ++pass) smooth_heights(scene.bump_map.data());
    build_bump_slopes(scene.bump_map.data(), scene.bump_slopes.data());
}
