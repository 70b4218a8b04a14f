/*
 * Turns script text into a list of commands, checking each line before it is accepted.
 * parse_script cuts the text at newlines, strips comments and white space, and hands what is left
 * to parse_line, which chooses by the first word, checks word counts and ranges, and fills one
 * ScriptCommand. A failure travels back as a problem text, to which parse_script adds the line
 * number. The helpers pass views into the caller's text, so that text must outlive the call; paths
 * are copied into the command.
 */
#include "app/script.h"

#include <cctype>

#include "app/parse_numbers.h"
#include "app/platform.h"
#include "io/mesh_writers.h"

namespace {

std::string upper(std::string_view text) {
    std::string out(text);
    // The cast matters: toupper is undefined for a negative char, which a non-ASCII byte can be.
    for (char& c : out) c = char(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// Drops a comment: '#' at the line's start or after white space begins one.
std::string_view strip_comment(std::string_view line) {
    for (size_t i = 0; i < line.size(); ++i) {
        // A '#' inside a word stays, so "open a#1.obj" keeps its path while "open a.obj #1" loses
        // the tail.
        if (line[i] == '#' && (i == 0 || std::isspace(static_cast<unsigned char>(line[i - 1]))))
            return line.substr(0, i);
    }
    return line;
}

std::string_view trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return text;
}

std::vector<std::string_view> split_words(std::string_view text) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
        const size_t start = i;
        while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i]))) ++i;
        // Trailing white space leaves start equal to i, and no empty word is stored.
        if (i > start) words.push_back(text.substr(start, i - start));
    }
    return words;
}

// The wheel error text in parse_line spells this limit out, so change both together.
constexpr int kMaxWheelSteps = 100;

// "key CTRL_Z": the key with a Ctrl key held.
constexpr std::string_view kControlPrefix = "CTRL_";

struct NamedAction {
    const char* name;
    ScriptAction action;
};

constexpr NamedAction kPositionActions[] = {
    {"press", ScriptAction::kPress},       {"release", ScriptAction::kRelease},
    {"rpress", ScriptAction::kRightPress}, {"rrelease", ScriptAction::kRightRelease},
    {"move", ScriptAction::kMove},         {"click", ScriptAction::kClick},
};

// Fills `command` from one comment-free, trimmed, non-empty line.
bool parse_line(std::string_view line, ScriptCommand& command, std::string& problem) {
    const std::vector<std::string_view> words = split_words(line);
    // Needs at least one word, which holds because parse_script skips empty lines.
    const std::string_view verb = words[0];
    // The line is trimmed, so the verb sits at its start. Taking the remainder whole, not word by
    // word, keeps inner spaces: "open my cube.obj" gives "my cube.obj".
    const std::string_view rest = trim(line.substr(verb.size()));
    const auto want_words = [&](size_t n, const char* form) {
        if (words.size() == n) return true;
        problem = std::string("expected '") + form + "'";
        return false;
    };
    for (const NamedAction& named : kPositionActions) {
        if (verb != named.name) continue;
        if (!want_words(3, "X Y after the command")) return false;
        const auto x = parse_integer(words[1], INT16_MIN, INT16_MAX);
        const auto y = parse_integer(words[2], INT16_MIN, INT16_MAX);
        if (!x || !y) {
            problem = "coordinates must be integers -32768..32767";
            return false;
        }
        command.action = named.action;
        command.x = int(*x);
        command.y = int(*y);
        return true;
    }
    if (verb == "key") {
        if (!want_words(2, "key NAME")) return false;
        std::string_view name = words[1];
        // Only the test uses the upper-case copy; the prefix is then cut from the word itself.
        // "key ctrl_z" sets control and looks up "z", while "key CTRL_" looks up an empty name and
        // fails.
        command.control = upper(name).starts_with(kControlPrefix);
        if (command.control) name.remove_prefix(kControlPrefix.size());
        const auto code = key_code_from_name(name);
        if (!code) {
            problem = "unknown key '" + std::string(words[1]) + "'";
            return false;
        }
        command.action = ScriptAction::kKey;
        command.key = *code;
    } else if (verb == "frames") {
        if (!want_words(2, "frames N")) return false;
        const auto n = parse_integer(words[1], 0, UINT32_MAX);
        if (!n) {
            problem = "frame count must be 0..4294967295";
            return false;
        }
        command.action = ScriptAction::kFrames;
        command.count = uint32_t(*n);
    } else if (verb == "wheel") {
        if (!want_words(2, "wheel N")) return false;
        const auto n = parse_integer(words[1], -kMaxWheelSteps, kMaxWheelSteps);
        if (!n) {
            problem = "wheel notches must be -100..100";
            return false;
        }
        command.action = ScriptAction::kWheel;
        command.steps = int(*n);
    } else if (verb == "open" || verb == "snapshot" || verb == "save" || verb == "drop") {
        if (rest.empty()) {
            problem = std::string("expected '") + std::string(verb) + " PATH'";
            return false;
        }
        // Checked while parsing, so a bad extension is reported with its line number before the
        // save is attempted.
        if (verb == "save" && !is_writable_mesh_path(std::string(rest))) {
            problem = "save needs a file name ending in .obj, .ply, .stl, .glb, .3ds or .asc";
            return false;
        }
        command.action = verb == "open"       ? ScriptAction::kOpen
                         : verb == "snapshot" ? ScriptAction::kSnapshot
                         : verb == "save"     ? ScriptAction::kSave
                                              : ScriptAction::kDrop;
        command.path = std::string(rest);
    } else if (verb == "cancel" || verb == "stats" || verb == "quit") {
        if (!want_words(1, std::string(verb).c_str())) return false;
        command.action = verb == "cancel"  ? ScriptAction::kCancel
                         : verb == "stats" ? ScriptAction::kStats
                                           : ScriptAction::kQuit;
    } else {
        problem = "unknown command '" + std::string(verb) + "'";
        return false;
    }
    return true;
}

} // namespace

std::optional<uint32_t> key_code_from_name(std::string_view name) {
    const std::string key = upper(name);
    if (key.size() == 1 && ((key[0] >= 'A' && key[0] <= 'Z') || (key[0] >= '0' && key[0] <= '9')))
        return uint32_t(key[0]);
    if (key.size() >= 2 && key[0] == 'F') {
        const auto n = parse_integer(std::string_view(key).substr(1), 1, 12);
        // F1 to F12 have consecutive codes, so "F5" gives kVkF1 + 4. The test of the first digit
        // refuses padded forms such as "F05".
        if (n && key[1] != '0' && key[1] != '-') return kVkF1 + uint32_t(*n - 1);
    }
    if (key == "SPACE") return kVkSpace;
    if (key == "TAB") return kVkTab;
    if (key == "ESCAPE") return kVkEscape;
    if (key == "UP") return kVkUp;
    if (key == "HOME") return kVkHome;
    if (key == "KP_ADD") return kVkAdd;
    if (key == "KP_SUBTRACT") return kVkSubtract;
    return std::nullopt;
}

bool parse_script(std::string_view text, std::vector<ScriptCommand>& commands, std::string& error) {
    int line_number = 0;
    size_t start = 0;
    // With <= an empty text still counts as one empty line. For "a\nb", of size 3, start goes 0,
    // 2, 4 and the loop ends.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        ++line_number;
        // The comment goes first, so the blanks before it are trimmed too. Trimming also removes
        // the '\r' of a CRLF line end.
        const std::string_view line = trim(strip_comment(text.substr(start, end - start)));
        start = end + 1;
        if (line.empty()) continue;
        ScriptCommand command;
        command.line = line_number;
        std::string problem;
        if (!parse_line(line, command, problem)) {
            error = "line " + std::to_string(line_number) + ": " + problem;
            return false;
        }
        commands.push_back(std::move(command));
    }
    return true;
}
