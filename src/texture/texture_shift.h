#pragma once
// Dragging the texture's contents with the mouse.

#include "core/scene.h"

// Moves texture_image's contents by (dx, dy) texels in place, without wrapping:
// dx > 0 moves the picture left and dx < 0 right, dy > 0 up and dy < 0 down;
// texels that no copy reaches keep their old values. A shift of 512 or more
// in one direction copies nothing in that direction. The caller passes the
// previous pointer position minus the current one.
void shift_texture(Scene& scene, int dx, int dy);
