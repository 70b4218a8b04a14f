#pragma once
// Event scripts: one event or action a line, fed to the program in order.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class ScriptAction {
    kKey,          // key NAME, or key CTRL_NAME with a Ctrl key held
    kPress,        // press X Y: left button down
    kRelease,      // release X Y
    kRightPress,   // rpress X Y
    kRightRelease, // rrelease X Y
    kMove,         // move X Y
    kClick,        // click X Y: press, then release
    kWheel,        // wheel N: N notches of the mouse wheel, positive away from the user
    kFrames,       // frames N
    kOpen,         // open PATH
    kCancel,       // cancel
    kSnapshot,     // snapshot FILE.png
    kSave,         // save FILE: the object in the format of FILE's extension
    kDrop,         // drop PATH: a file dropped on the window
    kStats,        // stats
    kQuit,         // quit: as Escape
};

struct ScriptCommand {
    ScriptAction action = ScriptAction::kQuit;
    uint32_t key = 0;     // virtual-key code of kKey
    bool control = false; // kKey with Ctrl held: "key CTRL_NAME"
    int x = 0, y = 0;     // client position of the mouse actions
    uint32_t count = 0;   // of kFrames
    int steps = 0;        // of kWheel, -100..100
    std::string path;     // of kOpen, kSnapshot, kSave and kDrop
    int line = 0;         // 1-based line in the script
};

// The virtual-key code of a script key name (A..Z, 0..9, F1..F12, SPACE, TAB,
// ESCAPE, UP, HOME, KP_ADD, KP_SUBTRACT; letters of the names in either case).
std::optional<uint32_t> key_code_from_name(std::string_view name);

// Parses a whole script. On the first bad line returns false with
// "line N: problem" in `error`; `commands` then holds the lines before it.
bool parse_script(std::string_view text, std::vector<ScriptCommand>& commands, std::string& error);
