/*
 * Takes the program from its arguments to its exit code. Options and script are parsed before a
 * platform exists, so an error in either ends the run without opening a window. run_app then
 * starts the application, runs the frame loop, writes the requested files and shuts down. The
 * platform and the script runner belong to run_program and are only lent to run_app, so they must
 * outlive it.
 */
#include "app/program.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "app/app.h"
#include "app/command_line.h"
#include "app/frame_loop.h"
#include "app/headless_platform.h"
#include "app/script_runner.h"
#include "app/snapshot.h"
#include "app/startup.h"
#include "io/file_io.h"

namespace {

constexpr int kHeadlessScreenWidth = 1920;
constexpr int kHeadlessScreenHeight = 1080;

bool load_script(const std::string& path, std::vector<ScriptCommand>& commands) {
    std::vector<uint8_t> bytes;
    if (!read_whole_file(path, bytes)) {
        std::fprintf(stderr, "lumenora: cannot read script %s\n", path.c_str());
        return false;
    }
    std::string error;
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (!parse_script(text, commands, error)) {
        std::fprintf(stderr, "lumenora: %s: %s\n", path.c_str(), error.c_str());
        return false;
    }
    return true;
}

std::unique_ptr<WindowPlatform> make_platform(const ProgramOptions& options,
                                              WindowPlatformFactory make_window) {
    if (options.headless) {
        // The width alone tells whether a size was given; if it is positive, the height is taken
        // from the options too.
        const bool sized = options.screen_width > 0;
        return std::make_unique<HeadlessPlatform>(
            sized ? options.screen_width : kHeadlessScreenWidth,
            sized ? options.screen_height : kHeadlessScreenHeight);
    }
    if (!make_window) {
        std::fprintf(stderr, "lumenora: this build has no window; use --headless\n");
        return nullptr;
    }
    // The factory gets the sizes just as the options hold them, without the headless defaults.
    return make_window(options.screen_width, options.screen_height);
}

// The import helper beside the running program, or nothing when it is not
// there (the library's formats then cannot be read).
std::string import_helper_path() {
    std::error_code error;
    // On Linux this link names the running executable, so the helper is found whatever the working
    // directory is. The error_code overloads report failure without throwing, and a failure gives
    // an empty path.
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return {};
    const std::filesystem::path helper = self.parent_path() / "lumenora-import";
    return std::filesystem::is_regular_file(helper, error) ? helper.string() : std::string();
}

int default_thread_count() {
    const unsigned n = std::thread::hardware_concurrency();
    // hardware_concurrency returns 0 when the count is unknown, which becomes one thread; larger
    // counts are capped at kMaxThreads.
    return n == 0 ? 1 : int(std::min(n, unsigned(kMaxThreads)));
}

// Start-up, the frame loop and shut-down on a ready platform.
int run_app(const ProgramOptions& options, WindowPlatform& platform, ScriptRunner* script) {
    App app;
    app.platform = &platform;
    // Set ahead of start_up, so the helper's path is known before the object file is handed over.
    app.importer.program = import_helper_path();
    StartupOptions startup;
    startup.seed = options.seed;
    startup.raster_threads = options.threads > 0 ? options.threads : default_thread_count();
    startup.object_file = options.object_file;
    const StartupResult started = start_up(app, startup);
    if (started != StartupResult::kRun) {
        // An incomplete start is shut down as well. Cancelling is the user's choice and exits with
        // 0, unlike a failed start.
        shut_down(app);
        return started == StartupResult::kCancelled ? 0 : kExitFailure;
    }

    RunControl control;
    control.frame_limit = options.frames;
    control.script = script;
    // Only a headless run ends with its script; in a window the loop goes on after it.
    control.end_with_script = options.headless && script;
    // With neither a script nor a frame count, a headless run is limited to one frame, enough for
    // a snapshot.
    if (options.headless && !script && !options.frames) control.frame_limit = 1;
    int status = run_frame_loop(app, control);

    // The checks from here on all run even if an earlier one failed, and each replaces only a
    // status of 0, so an exit code from the frame loop is kept. They come before shut_down because
    // they still use app.
    if (!options.snapshot_path.empty() && !save_snapshot(app, options.snapshot_path))
        status = status == 0 ? kExitFailure : status;
    if (script && !script->all_snapshots_written()) status = status == 0 ? kExitFailure : status;
    if (script && !script->all_saves_written()) status = status == 0 ? kExitFailure : status;
    if (!options.save_path.empty() && !save_object_file(app, options.save_path))
        status = status == 0 ? kExitFailure : status;
    // a script that saved must be able to tell that the files are not there
    if (options.headless && app.save_failed) status = status == 0 ? kExitFailure : status;
    shut_down(app);
    return status;
}

} // namespace

int run_program(int argc, char** argv, WindowPlatformFactory make_window) {
    ProgramOptions options;
    std::string error;
    if (!parse_command_line(argc, argv, options, error)) {
        std::fprintf(stderr, "lumenora: %s\nTry 'lumenora --help'.\n", error.c_str());
        return kExitUsage;
    }
    if (options.show_help) {
        std::fputs(usage_text(), stdout);
        return 0;
    }
    if (options.show_version) {
        std::printf("lumenora %s\n", LUMENORA_VERSION);
        return 0;
    }
    std::vector<ScriptCommand> commands;
    // A script that cannot be read or parsed exits like a bad command line; load_script has
    // already printed the reason.
    if (!options.script_path.empty() && !load_script(options.script_path, commands))
        return kExitUsage;

    std::unique_ptr<WindowPlatform> platform = make_platform(options, make_window);
    if (!platform) return kExitFailure;
    std::unique_ptr<ScriptRunner> script;
    if (!options.script_path.empty()) {
        script = std::make_unique<ScriptRunner>(std::move(commands));
        // Set before run_app, so the script's answers are in place when start-up begins.
        platform->set_chooser_answers(script.get());
    }
    return run_app(options, *platform, script.get());
}
