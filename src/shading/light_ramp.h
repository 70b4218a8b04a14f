#pragma once
// A light's colour for an intensity.

#include <cstdint>

#include "core/scene.h"

// For t in 0 .. 1, with n = 64 when the exponent is 255 and 8 otherwise, each
// component k = 0, 1, 2 is round((t^n S + t D + A) S / (A + S + D)) for the
// light's specular S, diffuse D and ambient A, in extended precision, ties to
// even; the colour holds c0 in byte 0 (blue), c1, c2, and 0 in byte 3. At t = 1
// a component is S, at t = 0 it is A S / (A + S + D). Components are kept
// within 0 .. 255, and a component whose A + S + D is 0 is 0.
uint32_t light_ramp(const LightSource& light, float t);
