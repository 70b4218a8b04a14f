#pragma once
// An App for unit tests of the window procedure, on a platform that records
// what the program asks of it.

#include <deque>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/input.h"
#include "app/platform.h"
#include "test_platform.h"

// The recording headless platform that also counts what the window procedure
// shows, blanks, repaints and quits, and answers the file chooser from a queue.
class FakePlatform : public RecordingPlatform {
  public:
    struct Present {
        int width, height, x, y;
    };
    std::vector<Present> presents;
    std::deque<std::optional<std::string>> chooser_answers;
    int blanks = 0;
    int repaints = 0;
    int quit_code = -1;

    FakePlatform(int width, int height) : RecordingPlatform(width, height) {}

    void present(const uint32_t* pixels, int width, int height, int x, int y) override {
        presents.push_back({width, height, x, y});
        RecordingPlatform::present(pixels, width, height, x, y);
    }
    void blank(int x, int y, int width, int height) override {
        ++blanks;
        RecordingPlatform::blank(x, y, width, height);
    }
    void repaint() override {
        ++repaints;
        RecordingPlatform::repaint();
    }
    void post_quit(int code) override {
        quit_code = code;
        RecordingPlatform::post_quit(code);
    }

    std::vector<FileFilter> asked_filters; // of the last chooser

  protected:
    std::optional<std::string> ask_for_file(std::span<const FileFilter> filters) override {
        asked_filters.assign(filters.begin(), filters.end());
        if (chooser_answers.empty()) return std::nullopt;
        auto answer = chooser_answers.front();
        chooser_answers.pop_front();
        return answer;
    }
};

// An App on a small screen with its pixel buffers, driven by a FakePlatform
// through the window procedure.
struct TestApp {
    FakePlatform platform;
    App app;

    explicit TestApp(int width = 800, int height = 600) : platform(width, height) {
        app.platform = &platform;
        platform.create_window("test", width, height + kStripHeight);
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
