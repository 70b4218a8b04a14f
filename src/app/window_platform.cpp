/*
 * Implements the platform calls that need no window system. Drawing changes the picture in memory
 * and then calls picture_changed, the backend's chance to show it; quits wait in the queue; a file
 * choice goes to ask_for_file when no ready answer exists.
 */
#include "app/window_platform.h"

#include <chrono>

#if defined(__x86_64__) || defined(__i386__)
#include <x86intrin.h>
#endif

void WindowPlatform::present(const uint32_t* pixels, int width, int height, int x, int y) {
    image_.present(pixels, width, height, x, y);
    picture_changed();
}

void WindowPlatform::blank(int x, int y, int width, int height) {
    image_.fill(x, y, width, height, 0u);
    picture_changed();
}

void WindowPlatform::repaint() {
    image_.fill(0, 0, image_.width(), image_.height(), 0u);
    picture_changed();
}

void WindowPlatform::draw_system_text(int x, int y, const char* text, int length) {
    image_.draw_text(x, y, text, length);
    picture_changed();
}

void WindowPlatform::post_quit(int code) {
    WindowMessage quit;
    quit.kind = MessageKind::kQuit;
    quit.exit_code = code;
    queue_.push_back(quit);
}

std::optional<std::string> WindowPlatform::choose_open_file(std::span<const FileFilter> filters) {
    std::optional<std::string> answer;
    // The return value decides, not the content of `answer`: a ready cancel is an empty optional
    // and must not open the chooser.
    if (answers_ && answers_->take_answer(answer)) return answer;
    return ask_for_file(filters);
}

uint64_t WindowPlatform::cycle_counter() {
#if defined(__x86_64__) || defined(__i386__)
    return __rdtsc();
#else
    return uint64_t(std::chrono::steady_clock::now().time_since_epoch().count());
#endif
}

const uint32_t* WindowPlatform::window_pixels(int& width, int& height) {
    width = image_.width();
    height = image_.height();
    // The pointer leads into the live picture: later drawing shows through it, and a resize leaves
    // it dangling.
    return image_.pixels();
}
