#pragma once
// The platform without a window: the picture lives in memory only, message
// boxes go to stderr, and the chooser cancels unless an answer is ready.

#include "app/window_platform.h"

class HeadlessPlatform : public WindowPlatform {
  public:
    HeadlessPlatform(int screen_width, int screen_height)
        : screen_width_(screen_width), screen_height_(screen_height) {}

    void screen_size(int& width, int& height) override;
    bool create_window(const char* title, int client_width, int client_height) override;
    bool peek_message() override;
    // Never waits: with nothing queued it gives a quit message with code 0.
    WindowMessage get_message() override;
    void message_box(const char* text, bool error_icon) override;
    void pause() override;

  protected:
    std::optional<std::string> ask_for_file(std::span<const FileFilter> filters) override;

  private:
    int screen_width_;
    int screen_height_;
};
