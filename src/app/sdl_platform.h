#pragma once
// The window backend over SDL2: the only code that includes SDL.

#include <memory>

#include "app/window_platform.h"

// Opens the video subsystem. A screen size of 0 x 0 means the desktop's size.
// Returns nullptr after printing SDL's reason when video cannot be had.
std::unique_ptr<WindowPlatform> make_sdl_platform(int screen_width, int screen_height);
