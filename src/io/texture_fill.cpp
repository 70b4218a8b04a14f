/*
 * Paints one of three built-in patterns over the whole texture image in place, row by row, once
 * the scene's maps are known to be allocated.
 */
#include "io/texture_fill.h"

#include <algorithm>

namespace {
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kRed = 0x00FF0000u;
constexpr int kStripeWidth = 16;
} // namespace

// Asks for all four maps, though the fills write only texture_image; if one is too small, they
// change nothing.
bool scene_has_maps(const Scene& scene) {
    const size_t n = size_t(kMapEntries);
    return scene.texture_image.capacity() >= n && scene.shade_map.capacity() >= n &&
           scene.env_map.capacity() >= n && scene.bump_map.capacity() >= n;
}

void fill_texture_stripes(Scene& scene) {
    if (!scene_has_maps(scene)) return;
    for (int t = 0; t < kMapSize; ++t)
        for (int s = 0; s < kMapSize; ++s)
            scene.texture_image[size_t(t) * kMapSize + s] =
                (s / kStripeWidth) % 2 == 0 ? kWhite : kRed;
}

void fill_texture_xor(Scene& scene) {
    if (!scene_has_maps(scene)) return;
    // The factor copies one grey byte into three channels: s = 5, t = 3 gives 6, stored as
    // 0x060606.
    for (int t = 0; t < kMapSize; ++t)
        for (int s = 0; s < kMapSize; ++s)
            scene.texture_image[size_t(t) * kMapSize + s] = uint32_t((s ^ t) & 255) * 0x010101u;
}

void fill_texture_white(Scene& scene) {
    if (!scene_has_maps(scene)) return;
    std::fill_n(scene.texture_image.data(), kMapEntries, kWhite);
}
