#pragma once
// The three lights, as LightSource records (integer colours, from which the
// lighting maps are built) and as PhongLight records (float vectors for the
// per-pixel modes). Their initial values are in Scene.

#include "core/scene.h"

// Scales each light_sources direction by the reciprocal square root of its
// squared length (three lanes).
void normalize_light_sources(Scene& scene);

// Start-up only: the same for the three phong_lights directions (four lanes,
// the fourth being 0).
void normalize_phong_light_directions(Scene& scene);

// "ran. light": draws new light_sources from rand_range in a fixed order and
// builds phong_lights from them. For each record: x, y = (rand_range(0, 800) -
// 400) / 400, z = -rand_range(0, 1000) / 500; specular[0..3] =
// rand_range(220, 255); diffuse[k] = rand_range(100, specular[k]); ambient[k]
// = rand_range(1, diffuse[k]). The direction is left unnormalised; the fourth
// words of diffuse and ambient and the exponent keep their values. Then each
// phong light gets the direction (x, y, -|z|) normalised, diffuse and ambient
// halved (shifted right by 1) and specular as it is, lane 3 being 0.
void randomize_lights(Scene& scene);
