/*
 * Each fill writes the whole texture and then raises texture_version once; without maps neither
 * changes.
 */
#include "texture/texture_patterns.h"

#include <algorithm>

namespace {
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kRed = 0x00FF0000u;
constexpr int kStripeWidth = 16;
} // namespace

void fill_texture_stripes(Scene& scene) {
    if (!scene_has_maps(scene)) return;
    // Columns 0 to 15 give an even quotient and white, 16 to 31 an odd one and red.
    for (int t = 0; t < kMapSize; ++t)
        for (int s = 0; s < kMapSize; ++s)
            scene.texture_image[size_t(t) * kMapSize + s] =
                (s / kStripeWidth) % 2 == 0 ? kWhite : kRed;
    ++scene.texture_version;
}

void fill_texture_xor(Scene& scene) {
    if (!scene_has_maps(scene)) return;
    // For s = 300 and t = 5 the XOR is 297, its low byte 41, the texel 0x292929.
    for (int t = 0; t < kMapSize; ++t)
        for (int s = 0; s < kMapSize; ++s)
            scene.texture_image[size_t(t) * kMapSize + s] = uint32_t((s ^ t) & 255) * 0x010101u;
    ++scene.texture_version;
}

void fill_texture_white(Scene& scene) {
    if (!scene_has_maps(scene)) return;
    std::fill_n(scene.texture_image.data(), kMapEntries, kWhite);
    ++scene.texture_version;
}
