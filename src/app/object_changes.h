#pragma once
// Changes to the object that Ctrl+Z takes back and Ctrl+Y does again.

#include "app/app.h"

// Runs `change` between begin_change and end_change of app.history, so that
// it becomes an undo step if it altered the object.
template <typename Change> void run_recorded(App& app, Change&& change) {
    app.history.begin_change(app.scene);
    change();
    app.history.end_change(app.scene);
}

// run_command, recorded for the commands that change the object: the mesh
// operations, "cur object", "bezier sr.", "Long pipe".
void run_command_recorded(App& app);

// Ctrl+Z and Ctrl+Y: the object before the newest change, or after the
// newest undone one, with the texture coordinates of the "tex. mapp." state.
void undo_change(App& app);
void redo_change(App& app);
