#pragma once
// A platform for unit tests: records what the program asks of it and answers
// the file chooser from a queue.

#include <deque>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/input.h"
#include "app/platform.h"

class FakePlatform : public Platform {
  public:
    struct Present {
        int width, height, x, y;
    };
    std::vector<Present> presents;
    std::vector<std::string> message_boxes;
    std::deque<std::optional<std::string>> chooser_answers;
    int blanks = 0;
    int repaints = 0;
    int quit_code = -1;

    void screen_size(int& width, int& height) override {
        width = 1920;
        height = 1080;
    }
    bool create_window(const char*, int, int) override { return true; }
    void present(const uint32_t*, int width, int height, int x, int y) override {
        presents.push_back({width, height, x, y});
    }
    void blank(int, int, int, int) override { ++blanks; }
    void repaint() override { ++repaints; }
    void draw_system_text(int, int, const char*, int) override {}
    bool peek_message() override { return false; }
    WindowMessage get_message() override { return {}; }
    void post_quit(int code) override { quit_code = code; }
    std::optional<std::string> choose_open_file(std::span<const FileFilter>) override {
        if (chooser_answers.empty()) return std::nullopt;
        auto answer = chooser_answers.front();
        chooser_answers.pop_front();
        return answer;
    }
    void message_box(const char* text, bool) override { message_boxes.emplace_back(text); }
    void pause() override {}
    uint64_t cycle_counter() override { return 0x1234; }
    const uint32_t* window_pixels(int& width, int& height) override {
        width = height = 0;
        return nullptr;
    }
};

// An App on a small screen with its pixel buffers, driven by a FakePlatform
// through the window procedure.
struct TestApp {
    FakePlatform platform;
    App app;

    explicit TestApp(int width = 800, int height = 600) {
        app.platform = &platform;
        set_screen_size(app.scene, width, height);
        allocate_pixel_buffers(app.scene);
        app.input.drag_upper[0] = app.scene.render_width - 6;
        app.input.drag_upper[1] = app.scene.render_height - 6;
    }
    void send(MessageKind kind, int x = 0, int y = 0, uint32_t key = 0) {
        WindowMessage m;
        m.kind = kind;
        m.key = key;
        m.position = pack_mouse(x, y);
        process_message(app, m);
    }
    void key(uint32_t k) { send(MessageKind::kKeyDown, 0, 0, k); }
    void press(int x, int y) { send(MessageKind::kLeftDown, x, y); }
    void release(int x, int y) { send(MessageKind::kLeftUp, x, y); }
    void move(int x, int y) { send(MessageKind::kMouseMove, x, y); }
    // Client position of a point inside button `id` of the control panel.
    std::pair<int, int> button_point(ButtonId id) const {
        const ControlButton& b = app.panel.button(id);
        return {app.scene.screen_width - kPanelWidth + b.x1 + 5, b.y1 + 5};
    }
    uint8_t state(ButtonId id) const { return app.panel.state(id); }
};
