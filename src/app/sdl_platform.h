#pragma once
// The window backend over SDL2: the only code that includes SDL.

#include <memory>

#include "app/window_platform.h"

inline constexpr const char* kNoDisplayMessage = "no display: run with --headless, or set DISPLAY";

// Opens the video subsystem on a real display (X11 or Wayland, never SDL's
// offscreen or dummy drivers). A screen size of 0 x 0 means the desktop's
// size. Without a display prints kNoDisplayMessage (and SDL's reason when a
// display was named) to stderr and returns nullptr.
std::unique_ptr<WindowPlatform> make_sdl_platform(int screen_width, int screen_height);
