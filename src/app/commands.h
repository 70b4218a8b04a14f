#pragma once
// The operations behind the panel's command ids and the file keys.

#include "app/app.h"

// Runs the operation of panel.command_id (the button's state has already been
// advanced). Ids whose buttons are options only do nothing.
void run_command(App& app);

// M (merging) and N: asks for an object file and merges it into the object or
// replaces the object with it (open_object_path).
void open_object(App& app, bool merging);

// Merges the file at `path` into the object or replaces the object with it:
// a 3DS file, or any format of import_mesh_file through app.importer. A file
// that cannot be read leaves the scene as it was and shows nothing; one that
// is no valid object shows "Not an 3d object file or read error." (the
// reason on stderr) and leaves the scene as it was. A file dropped on the
// window comes here replacing.
void open_object_path(App& app, const std::string& path, bool merging);

// Home: zoom_scale back to its start value, floor(H / 2), which fits the
// unit-box object to the view.
void fit_object_to_view(App& app);

// X: asks for a RAW 512 x 512 texture file and loads it.
void open_texture(App& app);
