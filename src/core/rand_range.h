#pragma once
// The program's one pseudo-random generator: a 16-bit state in
// scene.rand_seed, seeded from the cycle counter at start-up.

#include <cstdint>

#include "core/scene.h"

// Advances rand_seed one step and returns a value in lo .. hi - 1 (lo itself
// when lo == hi). lo and hi are taken as 16-bit values with lo <= hi.
int32_t rand_range(Scene& scene, int32_t lo, int32_t hi);
