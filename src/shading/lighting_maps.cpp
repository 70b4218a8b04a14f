#include "shading/lighting_maps.h"

#include <algorithm>
#include <cmath>

#include "raster/env_columns.h"
#include "shading/light_ramp.h"

namespace {

constexpr float kMapHalf = 256.0f;
constexpr int kWindowHalf = 256;      // half-width of a spot's square window, in entries
constexpr float kSpotFlatten = 1.05f; // flattens the cone's top within about 12 entries

// The channel-wise larger of two colours' bytes 0, 1, 2.
uint32_t max_channels(uint32_t a, uint32_t b) {
    uint32_t out = 0;
    for (int k = 0; k < 3; ++k) {
        uint32_t shift = 8u * uint32_t(k);
        out |= std::max(a >> shift & 0xFFu, b >> shift & 0xFFu) << shift;
    }
    return out;
}

uint32_t shade_entry(const Scene& scene, int c, int r) {
    const float nx = float(c - 256) / kMapHalf;
    const float ny = float(r - 256) / kMapHalf;
    const float rim = nx * nx + ny * ny;
    const float nz = -std::sqrt(std::fabs(rim - 1.0f));
    const bool on_sphere = rim <= 1.0f;
    uint32_t colour = 0;
    for (const LightSource& light : scene.light_sources) {
        const Vec3& d = light.direction;
        float t = nx * d.x + ny * d.y + nz * d.z;
        // on the sphere the normal has unit length, so t = 1 is the light's
        // full highlight and a t just above 1 is rounding: both count as 1.
        // Dropping them left a dark hole in the middle of the highlight.
        // Outside the disc the mirrored normal is longer than 1 and a t of 1
        // or more adds nothing.
        if (on_sphere) t = std::min(t, 1.0f);
        if (t > 0.0f && (on_sphere || t < 1.0f))
            colour = max_channels(colour, light_ramp(light, t));
    }
    return colour;
}

// f32 rounded to nearest, ties to even, as a signed 16-bit value; the map's
// positions and unit directions stay far inside that range.
int spot_offset(int entry, float direction) {
    float p = float(entry - 256) - kMapHalf * direction;
    if (!(p == p)) return 32767; // no number: outside every window
    return int(int16_t(std::clamp(std::rint(p), -32768.0f, 32767.0f)));
}

uint32_t env_entry(const Scene& scene, int c, int r) {
    uint32_t colour = 0;
    for (const LightSource& light : scene.light_sources) {
        const int px = spot_offset(c, light.direction.x);
        const int py = spot_offset(r, light.direction.y);
        if (px < -kWindowHalf || py < -kWindowHalf || px > kWindowHalf || py > kWindowHalf)
            continue;
        const float d = std::sqrt(float(px * px + py * py));
        float t = (kMapHalf - d) * kSpotFlatten / kMapHalf;
        if (!(t < 1.0f)) t = 1.0f;
        if (!(t > 0.0f)) t = 0.0f;
        colour = max_channels(colour, light_ramp(light, t));
    }
    return colour | 0xFF000000u;
}

} // namespace

void build_shade_map(Scene& scene) {
    if (!scene_has_maps(scene)) return;
    for (int r = 0; r < kMapSize; ++r)
        for (int c = 0; c < kMapSize; ++c)
            scene.shade_map[size_t(r) * kMapSize + c] = shade_entry(scene, c, r);
}

void build_env_map(Scene& scene) {
    if (!scene_has_maps(scene)) return;
    for (int r = 0; r < kMapSize; ++r)
        for (int c = 0; c < kMapSize; ++c)
            scene.env_map[size_t(r) * kMapSize + c] = env_entry(scene, c, r);
    build_env_columns(scene.env_map.data(), scene.env_columns.data());
}
