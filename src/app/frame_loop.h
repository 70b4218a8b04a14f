#pragma once
// The frame loop: one frame a pass, then at most one window message.

#include <cstdint>
#include <optional>

#include "app/platform.h"

struct App;
class ScriptRunner;

// How a run ends besides the quit message.
struct RunControl {
    std::optional<uint32_t> frame_limit; // stop after this many frames
    uint32_t frames_drawn = 0;
    ScriptRunner* script = nullptr; // its events follow the platform's messages
    bool end_with_script = false;   // stop once the script is used up
};

// Hands one window message to process_message.
void dispatch_message(App& app, const WindowMessage& message);

// Advances the rotation counters by the "rotary", "run / stop", "edit mesh."
// and "Long pipe" states and the custom drag in app.input.rotate_delta; no
// step while a Bezier control point (or any element) is held.
void advance_rotation(App& app);

// Runs passes until the quit message, the frame limit or the script's end.
// Returns the exit status: the quit message's code, else 0.
int run_frame_loop(App& app, RunControl& control);
