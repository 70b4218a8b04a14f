#pragma once
// The 512 x 512 height map of the bump modes.

#include "core/scene.h"

// States of the "bumps" button.
enum BumpSource : int {
    kBumpsRandom = 0,  // "rand"
    kBumpsTexture = 1, // "tex "
};

// Fills bump_map from its source and smooths it four times. "rand": height i =
// rand_range(0, 255) for i = 0 .. 262,143 in order. "tex ": height i = (blue +
// green + red of texel i) div 3. A smoothing pass sets, for i in increasing
// order, height i to the mean (truncated) of its left, right, upper and lower
// neighbours, with every index taken modulo 262,144 (the map wraps as one
// ring); it works in place, so the left and upper neighbours already hold
// this pass's values. Then rebuilds bump_slopes from the heights.
void build_bump_map(Scene& scene, int bumps_state);
