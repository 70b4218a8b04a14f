#pragma once
// The operations behind the panel's command ids and the file keys.

#include "app/app.h"

// Runs the operation of panel.command_id (the button's state has already been
// advanced). Ids whose buttons are options only do nothing.
void run_command(App& app);

// M (merging) and N: asks for a 3DS file and merges it into the object or
// replaces the object with it. A cancelled or unreadable choice, or a file
// that is not a valid object, leaves the scene as it was.
void open_object(App& app, bool merging);

// Home: zoom_scale back to its start value, floor(H / 2), which fits the
// unit-box object to the view.
void fit_object_to_view(App& app);

// X: asks for a RAW 512 x 512 texture file and loads it.
void open_texture(App& app);
