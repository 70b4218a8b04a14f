#pragma once
// What both backends share: the window picture in memory, the message queue
// that holds posted quits, the cycle counter, and the answers an open-file
// chooser takes from the command line or a script before it asks anyone.

#include <deque>

#include "app/platform.h"
#include "app/window_image.h"

// A source of ready answers for the open-file chooser.
class ChooserAnswers {
  public:
    virtual ~ChooserAnswers() = default;
    // Returns true and sets `answer` (a path, or nothing for cancel) when an
    // answer is ready; false when the chooser has to ask.
    virtual bool take_answer(std::optional<std::string>& answer) = 0;
};

class WindowPlatform : public Platform {
  public:
    void present(const uint32_t* pixels, int width, int height, int x, int y) override;
    void blank(int x, int y, int width, int height) override;
    void repaint() override;
    void draw_system_text(int x, int y, const char* text, int length) override;
    void post_quit(int code) override;
    std::optional<std::string> choose_open_file(std::span<const FileFilter> filters) override;
    uint64_t cycle_counter() override;
    const uint32_t* window_pixels(int& width, int& height) override;

    // Answers to take before the chooser asks; nullptr for none. Not owned.
    void set_chooser_answers(ChooserAnswers* answers) { answers_ = answers; }

  protected:
    // Asks for a file when no ready answer exists.
    virtual std::optional<std::string> ask_for_file(std::span<const FileFilter> filters) = 0;
    // Called after every change of the picture.
    virtual void picture_changed() {}

    WindowImage image_;
    std::deque<WindowMessage> queue_;

  private:
    ChooserAnswers* answers_ = nullptr;
};
