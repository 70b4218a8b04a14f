#pragma once
// The program's command line.

#include <cstdint>
#include <optional>
#include <string>

struct ProgramOptions {
    bool headless = false;
    int screen_width = 0; // 0: the desktop's size (1920 x 1080 when headless)
    int screen_height = 0;
    std::optional<uint32_t> frames; // stop after this many frames
    std::string script_path;
    std::string snapshot_path;              // saved after the last frame
    std::string save_path;                  // the object saved after the run ends
    std::optional<uint16_t> seed;           // replaces the cycle counter's seed
    int threads = 0;                        // raster workers; 0: the hardware threads
    std::optional<std::string> object_file; // the start-up chooser's answer
    bool show_help = false;
    bool show_version = false;
};

// Smallest and largest screen sizes accepted by --screen.
inline constexpr int kMinScreenWidth = 408;
inline constexpr int kMinScreenHeight = 110;
inline constexpr int kMaxScreenSide = 8192;
inline constexpr int kMaxThreads = 64;

// Reads argv[1..argc-1] into `options`. On bad input returns false with a
// one-line message in `error`. Options take their value as the next argument
// or after "=".
bool parse_command_line(int argc, const char* const* argv, ProgramOptions& options,
                        std::string& error);

// The --help text.
const char* usage_text();
