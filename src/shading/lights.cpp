/*
 * Keeps two records of the same lights in step: integer colours with a direction, and float
 * vectors derived from them. Randomizing fills the integer records first and then converts each
 * one. It leaves the integer directions at whatever length was drawn, so unit vectors there need a
 * normalizing call afterwards.
 */
#include "shading/lights.h"

#include <cmath>

#include "core/rand_range.h"
#include "core/vector_ops.h"

namespace {

// (rand_range(0, 800) - 400) / 400: -1 .. 0.9975
float random_planar(Scene& scene) {
    return float(rand_range(scene, 0, 800) - 400) / 400.0f;
}

void randomize_record(Scene& scene, LightSource& light) {
    // Separate statements fix the order of the draws, and with it the result for a given generator
    // state.
    float x = random_planar(scene);
    float y = random_planar(scene);
    float z = -(float(rand_range(scene, 0, 1000)) / 500.0f);
    for (int k = 0; k < 4; ++k) light.specular[k] = int16_t(rand_range(scene, 220, 255));
    // Specular must be drawn first because it bounds diffuse, which in turn bounds ambient.
    for (int k = 0; k < 3; ++k)
        light.diffuse[k] = int16_t(rand_range(scene, 100, light.specular[k]));
    for (int k = 0; k < 3; ++k) light.ambient[k] = int16_t(rand_range(scene, 1, light.diffuse[k]));
    light.direction = {x, y, z};
}

PhongLight phong_from(const LightSource& light) {
    // The sign is forced, so z is never positive here, whatever the record holds.
    const Vec3 d =
        normalize_fast({light.direction.x, light.direction.y, -std::fabs(light.direction.z)});
    PhongLight p{};
    p.direction = {{d.x, d.y, d.z, 0.0f}};
    for (int k = 0; k < 3; ++k) {
        // An integer shift drops the odd half: 201 becomes 100.
        p.diffuse.v[k] = float(light.diffuse[k] >> 1);
        p.ambient.v[k] = float(light.ambient[k] >> 1);
        p.specular.v[k] = float(light.specular[k]);
    }
    return p;
}

} // namespace

void normalize_light_sources(Scene& scene) {
    for (LightSource& light : scene.light_sources)
        light.direction = normalize_fast(light.direction);
}

void normalize_phong_light_directions(Scene& scene) {
    for (PhongLight& light : scene.phong_lights) normalize_fast4(light.direction);
}

void randomize_lights(Scene& scene) {
    for (LightSource& light : scene.light_sources) randomize_record(scene, light);
    for (int i = 0; i < 3; ++i) scene.phong_lights[i] = phong_from(scene.light_sources[i]);
}
