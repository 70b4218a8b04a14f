/*
 * Pushes vertices along their normals by the brightness of the texel each one maps to. The arrays
 * are checked once, before the loop, so the loop indexes them without further tests. Only
 * positions change; the normals are read as they stand and not recomputed here.
 */
#include "mesh/displacement.h"

#include <algorithm>
#include <cmath>

#include "core/raster_types.h"

namespace {

constexpr int kLastTexel = kMapSize - 1;

// A negative vertex count is taken as 0. view_normals must be large enough even when facing_only
// is off.
bool arrays_hold(const Scene& scene) {
    const size_t v = size_t(scene.vertex_count > 0 ? scene.vertex_count : 0);
    return scene.vertices.capacity() >= v && scene.vertex_normals.capacity() >= v &&
           scene.view_normals.capacity() >= v && scene.tex_coords.capacity() >= v &&
           scene.texture_image.capacity() >= size_t(kMapEntries);
}

// The texel a vertex maps to, each coordinate limited to the map.
uint32_t texel_of(const Scene& scene, TexCoord c) {
    const int s = std::clamp(int(tex_s(c)), 0, kLastTexel);
    const int t = std::clamp(int(tex_t(c)), 0, kLastTexel);
    return scene.texture_image[size_t(t) * kMapSize + size_t(s)] & 0xFFFFFF;
}

} // namespace

void displace_object(Scene& scene, const DisplacementSettings& settings) {
    scene_progress(scene, "Making displacement ..");
    if (arrays_hold(scene)) {
        const float factor = float(settings.displacement_factor);
        for (int32_t v = 0; v < scene.vertex_count; ++v) {
            const uint32_t c = texel_of(scene, scene.tex_coords[size_t(v)]);
            if (c == settings.tex_area_colour) continue;
            // Tests the sign bit and not z < 0, so a z of -0.0 lets the vertex move.
            if (settings.facing_only && !std::signbit(scene.view_normals[size_t(v)].z)) continue;
            // texel_of has cleared the top byte, so c >> 16 needs no mask. A white texel gives
            // 765, which a factor of 5800 turns into a shift of about 0.132.
            const float b = float((c & 0xFF) + ((c >> 8) & 0xFF) + (c >> 16));
            const float d = b / factor;
            Vec3& p = scene.vertices[size_t(v)];
            const Vec3& n = scene.vertex_normals[size_t(v)];
            p = {p.x + d * n.x, p.y + d * n.y, p.z + d * n.z};
        }
    }
    scene_blank_progress(scene);
}
