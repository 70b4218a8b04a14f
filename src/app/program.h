#pragma once
// The whole program: command line, start-up, frame loop, shut-down.

#include <memory>

#include "app/window_platform.h"

// Makes the window backend for a screen size (0 x 0: the desktop's), or
// nullptr after printing why it cannot.
using WindowPlatformFactory = std::unique_ptr<WindowPlatform> (*)(int screen_width,
                                                                  int screen_height);

// Exit statuses besides a quit message's code.
// start-up failed, a picture was not saved, or (headless) a "save obj." failed
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2; // bad command line or script

// Runs the program and returns its exit status. Without a factory only
// headless runs are possible.
int run_program(int argc, char** argv, WindowPlatformFactory make_window = nullptr);
