#pragma once
// The operations the program needs from its platform. Two backends implement
// them: a real SDL2 window, and a headless one over an image in memory.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "core/controls.h"

enum class MessageKind {
    kKeyDown,
    kLeftDown,
    kLeftUp,
    kRightDown,
    kRightUp,
    kMouseMove,
    kDropFile, // a file dropped on the window: path
    kWheel,    // the mouse wheel turned by wheel_steps notches
    kResize,   // the client area is now width x height
    kDestroy,  // the window is being closed
    kQuit,     // the quit request's message: ends the frame loop
};

// One window message. A position is packed x in the low and y in the high 16
// bits, in client pixels.
struct WindowMessage {
    MessageKind kind = MessageKind::kQuit;
    uint32_t key = 0;      // virtual-key code of kKeyDown
    uint32_t position = 0; // packed client position of the mouse messages
    int exit_code = 0;     // of kQuit
    int wheel_steps = 0;   // of kWheel: notches, positive away from the user
    int width = 0;         // of kResize: the new client size
    int height = 0;
    bool control = false; // of kKeyDown: a Ctrl key was held
    std::string path;     // of kDropFile
};

inline uint32_t pack_mouse(int x, int y) {
    return (uint32_t(uint16_t(y)) << 16) | uint16_t(x);
}
inline int mouse_x(uint32_t p) {
    return int16_t(uint16_t(p));
}
inline int mouse_y(uint32_t p) {
    return int16_t(uint16_t(p >> 16));
}

struct FileFilter {
    const char* label;   // "3ds objects (*.3ds)"
    const char* pattern; // "*.3ds"
};

class Platform {
  public:
    virtual ~Platform() = default;

    // The primary screen's size in pixels.
    virtual void screen_size(int& width, int& height) = 0;
    // Creates the one window with a client area of the given size.
    virtual bool create_window(const char* title, int client_width, int client_height) = 0;
    // Shows a 32-bit top-down 0x00RRGGBB bitmap 1:1 at a client position.
    virtual void present(const uint32_t* pixels, int width, int height, int x, int y) = 0;
    // Paints a client rectangle black.
    virtual void blank(int x, int y, int width, int height) = 0;
    // Repaints the whole window with its black background; what the frame
    // loop shows comes back with the next frame.
    virtual void repaint() = 0;
    // Draws `length` characters of system text at a client position.
    virtual void draw_system_text(int x, int y, const char* text, int length) = 0;
    // True if a message is waiting; leaves it queued.
    virtual bool peek_message() = 0;
    // Takes the next message, waiting for one if need be.
    virtual WindowMessage get_message() = 0;
    // Queues the quit message with its exit code.
    virtual void post_quit(int code) = 0;
    // The open-file chooser: a path of an existing file, or nothing on cancel.
    virtual std::optional<std::string> choose_open_file(std::span<const FileFilter> filters) = 0;
    // A modal message box without caption, with an error icon or none.
    virtual void message_box(const char* text, bool error_icon) = 0;
    // The frame loop's 3 ms pause.
    virtual void pause() = 0;
    // A fast-changing count; its low 16 bits seed the random generator.
    virtual uint64_t cycle_counter() = 0;
    // The whole window picture as last presented, for snapshots.
    virtual const uint32_t* window_pixels(int& width, int& height) = 0;
};
