#pragma once
// Start-up: sizes, buffers, the window, the object file, and everything the
// first frame needs, in the order the frame loop relies on.

#include <cstdint>
#include <optional>
#include <string>

struct App;

struct StartupOptions {
    std::optional<uint16_t> seed; // replaces the cycle counter's low 16 bits
    int raster_threads = 1;
    std::optional<std::string> object_file; // taken instead of asking
};

enum class StartupResult {
    kRun,       // go on to the frame loop
    kCancelled, // the file chooser was cancelled: end with status 0
    kFailed,    // a message has been shown: end with a failure status
};

inline constexpr const char* kWindowTitle = "Lumenora SSE3";

// Runs every start-up step on app.scene and app.panel through app.platform.
StartupResult start_up(App& app, const StartupOptions& options);

// Asks for an object file with the object filters: "3ds objects", "asc
// objects", "All files" and then the other mesh formats; nothing on cancel.
std::optional<std::string> choose_object_file(App& app);

// Shows "Not an 3d object file or read error." and, when there is a reason
// (a failed import), prints the path and the reason to stderr first.
void report_not_an_object(App& app, const std::string& path, const std::string& reason);

// Shuts down after the frame loop: releases the object arrays.
void shut_down(App& app);
