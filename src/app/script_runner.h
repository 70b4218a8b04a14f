#pragma once
// Feeds a parsed script to the frame loop: one message a pass at most, each
// followed by one frame, as process_message would get them from a user.

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "app/script.h"
#include "app/window_platform.h"

struct App;

class ScriptRunner : public ChooserAnswers {
  public:
    explicit ScriptRunner(std::vector<ScriptCommand> commands);

    // The message for this pass, or nothing for a pass without one. Actions
    // met on the way (snapshot, stats, open, cancel) run at once; "frames N"
    // lets N frames pass before the next line.
    std::optional<WindowMessage> next_message(App& app);
    // True once a pass has found no line left to use.
    bool finished() const;
    // False once a snapshot could not be written.
    bool all_snapshots_written() const { return snapshots_ok_; }
    // False once a "save" line could not write its file.
    bool all_saves_written() const { return saves_ok_; }

    // The next chooser's answer: one met already, else the next open or
    // cancel line ahead, which is then used up.
    bool take_answer(std::optional<std::string>& answer) override;

  private:
    void run_action(App& app, const ScriptCommand& command);

    std::vector<ScriptCommand> commands_;
    std::vector<bool> used_;
    size_t cursor_ = 0;
    uint32_t frames_to_wait_ = 0;
    std::optional<WindowMessage> pending_release_;
    std::deque<std::optional<std::string>> answers_;
    bool snapshots_ok_ = true;
    bool saves_ok_ = true;
    bool ended_ = false;
};
