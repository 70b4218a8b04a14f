#pragma once
// The texture area: a green rectangle between two corners with a draggable
// yellow handle at each, marked in handle_mask.
//
// handle_mask holds two bits a pixel as one string of bits: for view pixel p
// (row-major, render_width a row) and k = p mod 4, bit 2k + 1 after bit 0 of
// byte p / 4 marks corner b's handle and bit 2k + 2 corner a's. For k = 3 the
// second of them is bit 0 of the next byte.

#include <cstddef>
#include <cstdint>

#include "core/scene.h"

inline constexpr uint32_t kTexAreaColour = 0x00FF00;

// The texture-area corners, as the mouse sets them (view pixels as f32).
struct TexAreaCorners {
    const float* a; // x, y
    const float* b; // x, y
};

enum TexAreaHandle : int {
    kNoTexAreaHandle = 0,
    kTexAreaHandleB = 1, // tex_area_handle 1: corner b
    kTexAreaHandleA = 2, // tex_area_handle 2: corner a
};

// True when handle_mask marks `handle` (kTexAreaHandleA or B) at view pixel p.
bool handle_marked(const Scene& scene, size_t p, int handle);

// Clears the first render_width x render_height / 4 bytes of handle_mask, draws
// the outline from (round(a.x), round(a.y)) to (round(b.x), round(b.y)) in
// green, then the handle of corner a and that of corner b: a marker at the
// rounded corner, only when 5 < x < render_width - 4 and 5 < y <
// render_height - 4, whose 36 pixels get the corner's bit. An outline with a
// corner outside the view is not drawn.
void draw_tex_area(Scene& scene, TexAreaCorners corners);
