/*
 * Answers the frame loop without a display: messages come from the inherited queue, the picture is
 * the inherited image, and no call waits for a user.
 */
#include "app/headless_platform.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include "core/scene.h"

void HeadlessPlatform::screen_size(int& width, int& height) {
    width = screen_width_;
    height = screen_height_;
}

bool HeadlessPlatform::create_window(const char*, int client_width, int client_height) {
    // The image stands in for the window, so failing to size it is reported and fails the
    // creation.
    if (image_.resize(client_width, client_height)) return true;
    message_box(kMemoryFailMessage, true);
    return false;
}

bool HeadlessPlatform::peek_message() {
    return !queue_.empty();
}

WindowMessage HeadlessPlatform::get_message() {
    if (queue_.empty()) return WindowMessage{};
    const WindowMessage message = queue_.front();
    queue_.pop_front();
    return message;
}

void HeadlessPlatform::message_box(const char* text, bool) {
    std::fprintf(stderr, "%s\n", text);
}

void HeadlessPlatform::pause() {
    // The short sleep keeps a paused frame loop from spinning at full speed.
    std::this_thread::sleep_for(std::chrono::milliseconds(3));
}

std::optional<std::string> HeadlessPlatform::ask_for_file(std::span<const FileFilter>) {
    return std::nullopt;
}
