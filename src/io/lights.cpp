/*
 * Draws random directions and colours for the scene's light sources and scales light directions to
 * about unit length. Randomizing fills the light sources first and then derives the first three
 * Phong lights from them, so the order of its two steps matters. The light sources keep the length
 * they were drawn with until they are normalized in place.
 */
#include "io/lights.h"

#include <cmath>

#include "io/rand_range.h"
#include "pipeline/simd.h"

namespace {

// (rand_range(0, 800) - 400) / 400: -1 .. 0.9975
float random_planar(Scene& scene) {
    return float(rand_range(scene, 0, 800) - 400) / 400.0f;
}

void randomize_record(Scene& scene, LightSource& light) {
    float x = random_planar(scene);
    float y = random_planar(scene);
    float z = -(float(rand_range(scene, 0, 1000)) / 500.0f);
    // Each specular value bounds the diffuse draw of its channel, and that diffuse value bounds
    // the ambient draw, so the three loops must stay in this order.
    for (int k = 0; k < 4; ++k) light.specular[k] = int16_t(rand_range(scene, 220, 255));
    for (int k = 0; k < 3; ++k)
        light.diffuse[k] = int16_t(rand_range(scene, 100, light.specular[k]));
    for (int k = 0; k < 3; ++k) light.ambient[k] = int16_t(rand_range(scene, 1, light.diffuse[k]));
    light.direction = {x, y, z};
}

PhongLight phong_from(const LightSource& light) {
    const Vec3& d = light.direction;
    float r = rsqrt_fast(d.x * d.x + d.y * d.y + d.z * d.z);
    PhongLight p{};
    // The z ends at zero or below, whatever sign the source has.
    p.direction = {{d.x * r, d.y * r, -std::fabs(d.z) * r, 0.0f}};
    for (int k = 0; k < 3; ++k) {
        // Halved as an integer, so 201 gives 100.
        p.diffuse.v[k] = float(light.diffuse[k] >> 1);
        p.ambient.v[k] = float(light.ambient[k] >> 1);
        p.specular.v[k] = float(light.specular[k]);
    }
    return p;
}

} // namespace

void normalize_light_sources(Scene& scene) {
    for (LightSource& light : scene.light_sources) {
        Vec3& d = light.direction;
        float r = rsqrt_fast(d.x * d.x + d.y * d.y + d.z * d.z);
        d = {d.x * r, d.y * r, d.z * r};
    }
}

void normalize_phong_light_directions(Scene& scene) {
    for (PhongLight& light : scene.phong_lights) {
        float* d = light.direction.v;
        float r = rsqrt_fast(d[0] * d[0] + d[1] * d[1] + d[2] * d[2] + d[3] * d[3]);
        for (int k = 0; k < 4; ++k) d[k] *= r;
    }
}

void randomize_lights(Scene& scene) {
    for (LightSource& light : scene.light_sources) randomize_record(scene, light);
    for (int i = 0; i < 3; ++i) scene.phong_lights[i] = phong_from(scene.light_sources[i]);
}
