#pragma once
// The two 512 x 512 colour tables built from light_sources, so that the
// Gouraud, flat, environment and bump modes light a vertex or a pixel with one
// look-up. Entry (column c, row r) is r x 512 + c and belongs to the normal
// with x = (c - 256) / 256 and y = (r - 256) / 256.

#include "core/scene.h"

// shade_map: a lit sphere seen from the viewer. For each entry, nz =
// -sqrt(|nx^2 + ny^2 - 1|) (outside the unit disc a mirrored sphere) and for
// each light t = n . direction in f32; a light with 0 < t < 1 keeps the
// channel-wise larger of light_ramp(light, t) and the colour so far. Inside
// the disc (nx^2 + ny^2 <= 1) t is limited to 1 and t = 1 counts, so the
// highlight's centre is the light's specular colour. Byte 3 is 0.
void build_shade_map(Scene& scene);

// env_map: a soft round spot for each light, centred 256 x (dx, dy) entries
// from the middle. Within the light's square window (|px|, |py| <= 256 from
// that centre) t = (256 - distance) x 1.05 / 256 limited to 0 .. 1, and the
// channel-wise larger of light_ramp(light, t) and the colour so far is kept;
// so inside the window a light adds at least its t = 0 colour. Byte 3 is 0xFF.
// env_columns is rebuilt from it.
void build_env_map(Scene& scene);
