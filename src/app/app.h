#pragma once
// Everything the program holds for its run, grouped by owner.

#include <cstdint>

#include "app/app_host.h"
#include "app/platform.h"
#include "core/controls.h"
#include "core/scene.h"
#include "edit/undo_history.h"
#include "io/import_child.h"

// Mouse interaction state of process_message.
struct InputState {
    uint32_t rotate_origin =
        0;                     // packed press position of a custom-rotation drag; low half 0 = none
    uint32_t rotate_delta = 0; // packed (dx / 4, dy / 4) of that drag
    int texture_drag_active = 0;
    uint32_t texture_drag_last = 0;
    int tex_area_handle = 0; // 0 none, 1 corner b, 2 corner a
    float tex_area_corner_a[2] = {7.0f, 7.0f};
    float tex_area_corner_b[2] = {0.0f, 0.0f}; // (W - 7, H - 7) at start-up
    uint32_t tex_area_colour = 0xFFFFFF;
    int32_t displacement_factor = 5800;
    int drag_lower[2] = {6, 6};
    int drag_upper[2] = {0, 0}; // (W - 6, H - 6) at start-up
};

// The placement panel's handle being dragged (1, 2 or 3), 0 when none.
struct PlacementState {
    int16_t placement_handle = 0;
};

struct App {
    App() { scene.host = &host; }
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    Platform* platform = nullptr;
    AppHost host{*this}; // the scene's host: message boxes and progress
    Scene scene;
    Panel panel;
    InputState input;
    PlacementState placement;
    UndoHistory history; // of the changes to the object
    // a confirmation holds the status strip; the mode name waits for the
    // user's next key, button press or wheel turn (show_confirmation)
    bool confirmation_shown = false;
    bool save_failed = false; // a "save obj." of this run could not write its files
    ImportHelper importer;    // the child process that reads the library's formats
};
