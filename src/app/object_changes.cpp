/*
 * Decides which panel commands are bracketed as a history change, and passes undo and redo to that
 * history.
 */
#include "app/object_changes.h"

#include "app/commands.h"

namespace {

// A new command that alters the object must be listed here, or run_command_recorded runs it
// without an undo step.
bool command_changes_object(int command_id) {
    switch (command_id) {
    case kDoDisplacement:
    case kDoTriangulation:
    case kCurObject:
    case kBezierSurface:
    case kRemoveUnused:
    case kLongPipe:
    case kRemoveRedundant:
        return true;
    default:
        return false;
    }
}

} // namespace

void run_command_recorded(App& app) {
    if (command_changes_object(app.panel.command_id)) {
        run_recorded(app, [&] { run_command(app); });
    } else {
        run_command(app);
    }
}

void undo_change(App& app) {
    app.history.undo(app.scene, app.panel.state(kTexMapping));
}

void redo_change(App& app) {
    app.history.redo(app.scene, app.panel.state(kTexMapping));
}
