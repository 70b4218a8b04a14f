#pragma once
// The three built-in texture patterns, each overwriting all of texture_image
// (texel (s, t) is entry t x 512 + s). A scene without its images is left alone.

#include "core/scene.h"

// Vertical stripes 16 texels wide, white (0xFFFFFFFF) first, then red
// (0x00FF0000).
void fill_texture_stripes(Scene& scene);

// Grey g x 0x010101 with g = (s XOR t) AND 255.
void fill_texture_xor(Scene& scene);

// Every texel 0xFFFFFFFF.
void fill_texture_white(Scene& scene);
