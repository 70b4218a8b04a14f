#pragma once
// The names of the 21 rendering modes, shown in the window's top strip.

#include "core/controls.h"

inline constexpr int kModeNameLength = 36;

// Entry m is mode m's name padded with spaces to 36 characters, then a NUL.
extern const char (&render_mode_names)[kRenderModeCount][kModeNameLength + 1];
