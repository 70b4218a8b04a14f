#include "app/input.h"

#include <algorithm>

#include "app/commands.h"
#include "app/panel.h"
#include "app/placement.h"
#include "texture/texture_shift.h"

namespace {

bool long_pipe_edit(const App& app) {
    return app.panel.state(kLongPipe) == kLongPipeEdit;
}
bool button_on(const App& app, ButtonId id) {
    return app.panel.is_on(id);
}

// The view point of a press: the client position minus (1, 30).
int view_x(int client_x) {
    return client_x - 1;
}
int view_y(int client_y) {
    return client_y - kStripHeight;
}

int limit(int v, int lower, int upper) {
    return std::clamp(v, lower, upper);
}

bool over_panel(const App& app, int x, int y) {
    return x >= app.scene.screen_width - kPanelWidth && y <= kPanelHeight;
}

void handle_key(App& app, uint32_t key) {
    if (key == kVkUp) return;
    press_key_button(app, key);
    if (key == 'M') open_object(app, true);
    if (key == 'N') open_object(app, false);
    if (key == 'X') open_texture(app);
    if (key == kVkEscape) app.platform->post_quit(0);
}

// A press on the view while the texture area is being set. handle_mask is a
// string of bits, two a pixel: bit 2k + 1 after the first bit of byte p / 4
// (k = p mod 4) marks corner b, bit 2k + 2 corner a, which wins. For k = 3 the
// second bit is the first of the next byte.
void grab_tex_area_handle(App& app, int vx, int vy) {
    const Scene& s = app.scene;
    const size_t p = size_t(vy) * size_t(s.render_width) + size_t(vx);
    const size_t first = 8 * (p / 4) + 2 * (p % 4);
    const auto bit = [&](size_t b) { return (s.handle_mask[b / 8] >> (b % 8)) & 1; };
    if (bit(first + 1)) app.input.tex_area_handle = 1;
    if (bit(first + 2)) app.input.tex_area_handle = 2;
}

void handle_left_down(App& app, int x, int y) {
    const Scene& s = app.scene;
    if (button_on(app, kNextMergeEdit)) placement_press(app, x, y);
    if (!long_pipe_edit(app) && app.panel.state(kRotary) == kRotaryCustom)
        app.input.rotate_origin = pack_mouse(x, y);
    const bool view_tools = button_on(app, kSetTexArea) ||
                            app.panel.state(kEditMesh) != kEditMeshOff || long_pipe_edit(app);
    if (view_tools && x >= 1 && x <= s.render_width && y >= kStripHeight &&
        y < s.render_height + kStripHeight) {
        if (button_on(app, kSetTexArea)) grab_tex_area_handle(app, view_x(x), view_y(y));
    }
    if (over_panel(app, x, y)) {
        if (ControlButton* b = panel_hit(app.panel, x - s.screen_width + kPanelWidth, y))
            panel_press(app, *b);
    }
}

void handle_move(App& app, int x, int y) {
    InputState& in = app.input;
    if (button_on(app, kNextMergeEdit) && placement_move(app, x, y)) return;
    const bool rotating = long_pipe_edit(app) || app.panel.state(kRotary) == kRotaryCustom;
    if (rotating && (in.rotate_origin & 0xFFFF) != 0) {
        // lane-wise 16-bit difference, each lane shifted right by 2 as unsigned
        const uint16_t dx = uint16_t(x - mouse_x(in.rotate_origin));
        const uint16_t dy = uint16_t(y - mouse_y(in.rotate_origin));
        in.rotate_delta = (uint32_t(dy >> 2) << 16) | uint32_t(dx >> 2);
    }
    if (in.tex_area_handle != 0) {
        float* corner = in.tex_area_handle == 2 ? in.tex_area_corner_a : in.tex_area_corner_b;
        corner[0] = float(limit(view_x(x), in.drag_lower[0], in.drag_upper[0]));
        corner[1] = float(limit(view_y(y), in.drag_lower[1], in.drag_upper[1]));
    }
    if (in.texture_drag_active) {
        const int dx = int16_t(uint16_t(mouse_x(in.texture_drag_last) - x));
        const int dy = int16_t(uint16_t(mouse_y(in.texture_drag_last) - y));
        in.texture_drag_last = pack_mouse(x, y);
        shift_texture(app.scene, dx, dy);
    }
}

void handle_left_up(App& app, int x, int y) {
    InputState& in = app.input;
    placement_release(app);
    in.tex_area_handle = 0;
    if (!long_pipe_edit(app)) in.rotate_origin = 0;
    if (over_panel(app, x, y)) {
        if (ControlButton* b = panel_hit(app.panel, x - app.scene.screen_width + kPanelWidth, y))
            panel_release(app, *b);
    }
    draw_panel(app);
}

void handle_right_down(App& app, int x, int y) {
    if (long_pipe_edit(app)) app.input.rotate_origin = pack_mouse(x, y);
    app.input.texture_drag_active = 1;
    app.input.texture_drag_last = pack_mouse(x, y);
}

void handle_right_up(App& app) {
    app.input.texture_drag_active = 0;
    if (long_pipe_edit(app)) app.input.rotate_origin = 0;
}

} // namespace

void process_message(App& app, const WindowMessage& message) {
    const int x = mouse_x(message.position), y = mouse_y(message.position);
    switch (message.kind) {
    case MessageKind::kKeyDown:
        handle_key(app, message.key);
        break;
    case MessageKind::kLeftDown:
        handle_left_down(app, x, y);
        break;
    case MessageKind::kMouseMove:
        handle_move(app, x, y);
        break;
    case MessageKind::kLeftUp:
        handle_left_up(app, x, y);
        break;
    case MessageKind::kRightDown:
        handle_right_down(app, x, y);
        break;
    case MessageKind::kRightUp:
        handle_right_up(app);
        break;
    case MessageKind::kDestroy:
        app.platform->post_quit(0);
        break;
    case MessageKind::kQuit:
        break;
    }
    if (app.panel.command_id != 0) run_command(app);
    app.panel.command_id = 0;
}
