#pragma once
// process_message: keys, mouse buttons and moves become button presses,
// drags and commands.

#include "app/app.h"

// Handles one window message, then runs the command a key or a release has
// set, if any, and clears command_id.
void process_message(App& app, const WindowMessage& message);
