/*
 * Plays parsed commands into the frame loop, one call of next_message a pass. A cursor walks the
 * list; events become window messages, while other actions run on the spot through run_action.
 * File choosers take their answers through take_answer, which may reach ahead of the cursor, so
 * both share used_ to keep a line from being played twice.
 */
#include "app/script_runner.h"

#include <cstdio>

#include "app/app.h"
#include "app/snapshot.h"

namespace {

WindowMessage mouse_message(MessageKind kind, const ScriptCommand& command) {
    WindowMessage message;
    message.kind = kind;
    message.position = pack_mouse(command.x, command.y);
    return message;
}

WindowMessage key_message(uint32_t key, bool control = false) {
    WindowMessage message;
    message.kind = MessageKind::kKeyDown;
    message.key = key;
    message.control = control;
    return message;
}

} // namespace

ScriptRunner::ScriptRunner(std::vector<ScriptCommand> commands)
    : commands_(std::move(commands)), used_(commands_.size(), false) {}

bool ScriptRunner::finished() const {
    return ended_;
}

std::optional<WindowMessage> ScriptRunner::next_message(App& app) {
    // The second half of a click goes out before any further line is read, so press and release
    // fall in separate passes.
    if (pending_release_) {
        const WindowMessage release = *pending_release_;
        pending_release_.reset();
        return release;
    }
    if (frames_to_wait_ > 0) {
        --frames_to_wait_;
        return std::nullopt;
    }
    while (cursor_ < commands_.size()) {
        // The cursor moves on before the command is acted on, so a later take_answer searches from
        // the following line.
        const size_t index = cursor_++;
        if (used_[index]) continue;
        used_[index] = true;
        const ScriptCommand& command = commands_[index];
        switch (command.action) {
        case ScriptAction::kKey:
            return key_message(command.key, command.control);
        case ScriptAction::kQuit:
            return key_message(kVkEscape);
        case ScriptAction::kPress:
            return mouse_message(MessageKind::kLeftDown, command);
        case ScriptAction::kRelease:
            return mouse_message(MessageKind::kLeftUp, command);
        case ScriptAction::kRightPress:
            return mouse_message(MessageKind::kRightDown, command);
        case ScriptAction::kRightRelease:
            return mouse_message(MessageKind::kRightUp, command);
        case ScriptAction::kMove:
            return mouse_message(MessageKind::kMouseMove, command);
        case ScriptAction::kDrop: {
            WindowMessage drop;
            drop.kind = MessageKind::kDropFile;
            drop.path = command.path;
            return drop;
        }
        case ScriptAction::kClick:
            pending_release_ = mouse_message(MessageKind::kLeftUp, command);
            return mouse_message(MessageKind::kLeftDown, command);
        case ScriptAction::kWheel: {
            WindowMessage wheel;
            wheel.kind = MessageKind::kWheel;
            wheel.wheel_steps = command.steps;
            return wheel;
        }
        case ScriptAction::kFrames:
            // N frames come before the next line: this pass and N - 1 more
            // hand over no message
            if (command.count == 0) continue;
            // For "frames 3" this pass is the first and the counter holds 2 for the next two.
            frames_to_wait_ = command.count - 1;
            return std::nullopt;
        default:
            // These actions yield no message, so the loop goes on to the next line within the same
            // pass.
            run_action(app, command);
            break;
        }
    }
    // Set only when a pass runs out of lines, so the last message has been handed over, with its
    // release if it was a click.
    ended_ = true;
    return std::nullopt;
}

void ScriptRunner::run_action(App& app, const ScriptCommand& command) {
    switch (command.action) {
    case ScriptAction::kOpen:
        // Kept until a chooser asks; an empty optional stands for a cancel.
        answers_.emplace_back(command.path);
        break;
    case ScriptAction::kCancel:
        answers_.emplace_back(std::nullopt);
        break;
    case ScriptAction::kSnapshot:
        // A failure is remembered and the script carries on.
        if (!save_snapshot(app, command.path)) snapshots_ok_ = false;
        break;
    case ScriptAction::kStats:
        print_stats(app, stdout);
        break;
    case ScriptAction::kSave:
        if (!save_object_file(app, command.path)) saves_ok_ = false;
        break;
    default:
        break; // events are turned into messages by next_message
    }
}

bool ScriptRunner::take_answer(std::optional<std::string>& answer) {
    // Queued answers come from lines already passed, so they go before the ones ahead.
    if (!answers_.empty()) {
        answer = answers_.front();
        answers_.pop_front();
        return true;
    }
    // Lines passed over here stay unused and still run later. With "click 5 5", "frames 2", "open
    // a.obj", a chooser raised by the click takes the third line; next_message then waits two
    // frames and skips it.
    for (size_t i = cursor_; i < commands_.size(); ++i) {
        const ScriptCommand& command = commands_[i];
        if (used_[i]) continue;
        if (command.action != ScriptAction::kOpen && command.action != ScriptAction::kCancel)
            continue;
        used_[i] = true;
        if (command.action == ScriptAction::kOpen) {
            answer = command.path;
        } else {
            answer.reset();
        }
        return true;
    }
    return false;
}
