/*
 * Turns argv into ProgramOptions in one pass from left to right, stopping at the first bad
 * argument. parse_command_line sorts the arguments into object file, plain flags and options with
 * a value, and hands the last kind to apply_value, which checks the range and stores the field.
 * Fields set before a bad argument stay set, so the options are complete only when the result is
 * true. A repeated option keeps its last value, while a second object file is an error.
 */
#include "app/command_line.h"

#include <string_view>

#include "app/parse_numbers.h"
#include "io/mesh_writers.h"

namespace {

// The ranges in this text are written out by hand, as are those in the messages of apply_value;
// both have to change together with the kMin and kMax constants.
constexpr const char* kUsage =
    "usage: lumenora [OPTIONS] [OBJECT_FILE]\n"
    "\n"
    "Spins one triangle mesh (3DS, ASC, OBJ, PLY, STL, OFF, glTF, COLLADA and\n"
    "more) and draws it with CPU rasterizers. Without OBJECT_FILE an open-file\n"
    "chooser asks for one.\n"
    "\n"
    "  --headless           no window: frames are drawn into memory only\n"
    "  --screen WxH         the screen size every other size is derived from,\n"
    "                       W 408..8192 and H 110..8192 (default: the desktop's\n"
    "                       size; 1920x1080 when headless)\n"
    "  --frames N           stop after N frames\n"
    "  --script FILE        feed the events listed in FILE, one a line, in order\n"
    "  --snapshot FILE.png  after the last frame, save the whole window picture\n"
    "  --save FILE          after the run, save the object as .obj, .ply, .stl,\n"
    "                       .glb, .3ds or .asc, by FILE's extension\n"
    "  --seed N             seed the random generator with N (0..65535) instead\n"
    "                       of the cycle counter\n"
    "  --threads N          raster workers (default: the number of hardware threads)\n"
    "  --help, --version\n"
    "\n"
    "A headless run ends when its script ends, after --frames N frames, or after\n"
    "one frame when it has neither.\n"
    "\n"
    "Script lines (coordinates are window client pixels; # starts a comment):\n"
    "  key NAME            a key-down: A..Z, 0..9, F1..F12, SPACE, TAB, ESCAPE, UP,\n"
    "                      HOME, KP_ADD, KP_SUBTRACT\n"
    "  press X Y           left button down        release X Y    left button up\n"
    "  rpress X Y          right button down       rrelease X Y   right button up\n"
    "  move X Y            mouse move              click X Y      press then release\n"
    "  wheel N             N notches of the mouse wheel: up zooms in, down (N < 0) out\n"
    "  frames N            run N frames\n"
    "  open PATH | cancel  the answer to the next open-file chooser\n"
    "  snapshot FILE.png   save the whole window picture now\n"
    "  save FILE           save the object now (formats as --save)\n"
    "  drop PATH           a file dropped on the window: opens as with N\n"
    "  stats               print one line: vertices V faces F edges E mode M\n"
    "  quit                as Escape\n";

// Splits at the first x or X, so "800x600" gives 800 and 600, and any further x stays in the
// height text. Both numbers are parsed before either is stored: a bad height leaves the width
// unchanged too.
bool parse_screen(std::string_view text, ProgramOptions& options) {
    const size_t x = text.find_first_of("xX");
    if (x == std::string_view::npos) return false;
    const auto w = parse_integer(text.substr(0, x), kMinScreenWidth, kMaxScreenSide);
    const auto h = parse_integer(text.substr(x + 1), kMinScreenHeight, kMaxScreenSide);
    if (!w || !h) return false;
    options.screen_width = int(*w);
    options.screen_height = int(*h);
    return true;
}

// Applies one option that takes a value; false with `error` set on bad input.
bool apply_value(std::string_view name, std::string_view value, ProgramOptions& options,
                 std::string& error) {
    // Returns false in every case, so a branch can set the message and leave in one statement, as
    // in "bad value '70000' for --seed: expected a number 0..65535".
    const auto bad = [&](const char* what) {
        error = std::string("bad value '") + std::string(value) + "' for " + std::string(name) +
                ": " + what;
        return false;
    };
    if (name == "--screen") {
        if (!parse_screen(value, options))
            return bad("expected WxH, width 408..8192 and height 110..8192");
    } else if (name == "--frames") {
        // 0 is a valid count and differs from an empty optional, which means that no count was
        // given. The upper bound makes the cast below lossless.
        const auto n = parse_integer(value, 0, UINT32_MAX);
        if (!n) return bad("expected a count 0..4294967295");
        options.frames = uint32_t(*n);
    } else if (name == "--seed") {
        const auto n = parse_integer(value, 0, 65535);
        if (!n) return bad("expected a number 0..65535");
        options.seed = uint16_t(*n);
    } else if (name == "--threads") {
        const auto n = parse_integer(value, 1, kMaxThreads);
        if (!n) return bad("expected a count 1..64");
        options.threads = int(*n);
    } else if (name == "--script" || name == "--snapshot") {
        if (value.empty()) return bad("expected a file name");
        (name == "--script" ? options.script_path : options.snapshot_path) = value;
    } else if (name == "--save") {
        // The extension is checked while parsing because the save itself comes after the run, when
        // a refusal would cost the user the whole run.
        if (!is_writable_mesh_path(std::string(value)))
            return bad("expected a file name ending in .obj, .ply, .stl, .glb, .3ds or .asc");
        options.save_path = value;
    } else {
        error = "unknown option " + std::string(name);
        return false;
    }
    return true;
}

// Has to list the same names as the branches of apply_value: one missing here is reported as
// unknown before apply_value sees it.
bool takes_value(std::string_view name) {
    return name == "--screen" || name == "--frames" || name == "--script" || name == "--snapshot" ||
           name == "--save" || name == "--seed" || name == "--threads";
}

} // namespace

bool parse_command_line(int argc, const char* const* argv, ProgramOptions& options,
                        std::string& error) {
    bool options_end = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Takes whatever does not start with "--" as the object file, and after a bare "--" even
        // "--seed" is one. A single "-" is also a file name, but "-x" before the "--" is refused
        // as an unknown option.
        if (options_end || arg.size() < 2 || arg.substr(0, 2) != "--") {
            if (arg.size() > 1 && arg[0] == '-' && !options_end) {
                error = "unknown option " + std::string(arg);
                return false;
            }
            if (options.object_file) {
                error = "more than one object file given";
                return false;
            }
            options.object_file = std::string(arg);
            continue;
        }
        if (arg == "--") {
            options_end = true;
            continue;
        }
        const size_t equals = arg.find('=');
        // Without "=" the position is npos and substr yields the whole argument; "--seed=7" yields
        // "--seed".
        const std::string_view name = arg.substr(0, equals);
        if (name == "--headless" || name == "--help" || name == "--version") {
            if (equals != std::string_view::npos) {
                error = std::string(name) + " takes no value";
                return false;
            }
            if (name == "--headless") options.headless = true;
            if (name == "--help") options.show_help = true;
            if (name == "--version") options.show_version = true;
            continue;
        }
        if (!takes_value(name)) {
            error = "unknown option " + std::string(name);
            return false;
        }
        std::string_view value;
        if (equals != std::string_view::npos) {
            // Only the first "=" splits, so "--save=a=b.obj" has the value "a=b.obj". "--script="
            // gives an empty value, which apply_value refuses.
            value = arg.substr(equals + 1);
        } else if (i + 1 < argc) {
            // The next argument is taken whatever it looks like: "--script --headless" names a
            // file "--headless". Advancing i keeps the loop from reading it again as an argument.
            value = argv[++i];
        } else {
            error = std::string(name) + " needs a value";
            return false;
        }
        if (!apply_value(name, value, options, error)) return false;
    }
    return true;
}

const char* usage_text() {
    return kUsage;
}
