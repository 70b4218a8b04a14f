/*
 * Turns window messages into button presses, drags and commands. process_message picks a handler
 * by kind; a handler acts at once or leaves a number in panel.command_id, which is run after the
 * switch and then cleared. Drags live in app.input between messages: a press stores the origin or
 * the handle, moves apply the difference, and the release ends the drag. Positions arrive in
 * client pixels and are converted to view or panel coordinates before use there.
 */
#include "app/input.h"

#include <algorithm>
#include <cstdlib>

#include "app/commands.h"
#include "app/element_drag.h"
#include "app/object_changes.h"
#include "app/panel.h"
#include "app/placement.h"
#include "app/text.h"
#include "app/window_layout.h"
#include "edit/selection.h"
#include "shading/tex_area_overlay.h"
#include "texture/texture_shift.h"

namespace {

constexpr uint32_t kVkZoomIn = kVkF1 + 2;  // F3
constexpr uint32_t kVkZoomOut = kVkF1 + 3; // F4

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

// std::clamp requires lower to be no greater than upper, so the drag limits passed in must be in
// order.
int limit(int v, int lower, int upper) {
    return std::clamp(v, lower, upper);
}

bool over_panel(const App& app, int x, int y) {
    return x >= app.scene.screen_width - kPanelWidth && y <= kPanelHeight;
}

// Undo and redo return before press_key_button, so Ctrl+Z and Ctrl+Y never press a button bound to
// the plain letter. The other letters act in addition to any button the key has.
void handle_key(App& app, uint32_t key, bool control) {
    if (control && key == 'Z') return undo_change(app);
    if (control && key == 'Y') return redo_change(app);
    if (key == kVkUp) return;
    press_key_button(app, key);
    if (key == 'M') run_recorded(app, [&] { open_object(app, true); });
    if (key == 'N') run_recorded(app, [&] { open_object(app, false); });
    if (key == 'X') open_texture(app);
    if (key == kVkHome) fit_object_to_view(app);
    if (key == kVkEscape) app.platform->post_quit(0);
}

// Each notch of the wheel is F3 (away from the user) or F4 (towards): the
// zoom buttons' own command with its limits.
void handle_wheel(App& app, int steps) {
    const uint32_t key = steps > 0 ? kVkZoomIn : kVkZoomOut;
    for (int i = 0; i < std::abs(steps); ++i) {
        press_key_button(app, key);
        run_command(app);
        // Commands run here once a notch because process_message runs at most one a message: three
        // steps zoom three times. Clearing the id keeps process_message from running the last one
        // again.
        app.panel.command_id = 0;
    }
}

// A press on the view while the texture area is being set: corner a's handle
// wins where both are marked.
void grab_tex_area_handle(App& app, int vx, int vy) {
    // The index is valid only for a point inside the rendered view, which handle_left_down checks
    // before calling.
    const size_t p = size_t(vy) * size_t(app.scene.render_width) + size_t(vx);
    if (handle_marked(app.scene, p, kTexAreaHandleB)) app.input.tex_area_handle = 1;
    if (handle_marked(app.scene, p, kTexAreaHandleA)) app.input.tex_area_handle = 2;
}

void handle_left_down(App& app, int x, int y) {
    const Scene& s = app.scene;
    if (button_on(app, kNextMergeEdit)) placement_press(app, x, y);
    // In the pipe editor the right button owns rotate_origin, so a left press must not set it.
    if (!long_pipe_edit(app) && app.panel.state(kRotary) == kRotaryCustom)
        app.input.rotate_origin = pack_mouse(x, y);
    const bool view_tools = button_on(app, kSetTexArea) ||
                            app.panel.state(kEditMesh) != kEditMeshOff || long_pipe_edit(app) ||
                            control_points_marked(app.panel);
    // These bounds make view_x run from 0 to render_width - 1 and view_y from 0 to render_height -
    // 1.
    if (view_tools && x >= 1 && x <= s.render_width && y >= kStripHeight &&
        y < s.render_height + kStripHeight) {
        if (button_on(app, kSetTexArea)) grab_tex_area_handle(app, view_x(x), view_y(y));
        pick_at_press(app, x, y);
    }
    if (over_panel(app, x, y)) {
        if (ControlButton* b = panel_hit(app.panel, x - s.screen_width + kPanelWidth, y))
            panel_press(app, *b);
    }
}

// A move that placement takes goes no further; otherwise several drags may act on the same move.
void handle_move(App& app, int x, int y) {
    InputState& in = app.input;
    if (button_on(app, kNextMergeEdit) && placement_move(app, x, y)) return;
    const bool rotating = long_pipe_edit(app) || app.panel.state(kRotary) == kRotaryCustom;
    // A zero low half means that no rotation is being dragged, which is why the releases store 0.
    if (rotating && (in.rotate_origin & 0xFFFF) != 0) {
        // lane-wise 16-bit difference, each lane shifted right by 2 as unsigned
        const uint16_t dx = uint16_t(x - mouse_x(in.rotate_origin));
        // Negative distances wrap and still work, because advance_rotation keeps only the low 8
        // bits of each lane. Moving 40 pixels right gives 40 >> 2 = 10; moving 40 left gives 65496
        // >> 2 = 16374, whose low 8 bits are 246, that is -10 modulo 256.
        const uint16_t dy = uint16_t(y - mouse_y(in.rotate_origin));
        in.rotate_delta = (uint32_t(dy >> 2) << 16) | uint32_t(dx >> 2);
    }
    if (in.tex_area_handle != 0) {
        // Handle 2 is corner a and 1 is corner b, as grab_tex_area_handle sets them.
        float* corner = in.tex_area_handle == 2 ? in.tex_area_corner_a : in.tex_area_corner_b;
        corner[0] = float(limit(view_x(x), in.drag_lower[0], in.drag_upper[0]));
        corner[1] = float(limit(view_y(y), in.drag_lower[1], in.drag_upper[1]));
    }
    if (in.texture_drag_active) {
        // The difference is the last position minus the new one, so a move from 100 to 103 gives
        // -3. The last position is then updated, so each move shifts the texture only by what is
        // new, while rotation is measured from the press.
        const int dx = int16_t(uint16_t(mouse_x(in.texture_drag_last) - x));
        const int dy = int16_t(uint16_t(mouse_y(in.texture_drag_last) - y));
        in.texture_drag_last = pack_mouse(x, y);
        shift_texture(app.scene, dx, dy);
    }
    if (has_selection(app.scene.edit_state)) drag_held(app, x, y);
}

// Drags end wherever the button comes up, not only over the view. rotate_delta is kept, so a
// custom rotation holds its angle after the release.
void handle_left_up(App& app, int x, int y) {
    InputState& in = app.input;
    placement_release(app);
    in.tex_area_handle = 0;
    // In the pipe editor a right-button rotation may still be going on, and it must survive a left
    // release.
    if (!long_pipe_edit(app)) in.rotate_origin = 0;
    if (has_selection(app.scene.edit_state)) drop_held(app, x, y);
    if (over_panel(app, x, y)) {
        if (ControlButton* b = panel_hit(app.panel, x - app.scene.screen_width + kPanelWidth, y))
            panel_release(app, *b);
    }
    draw_panel(app);
}

// The right button drags the texture in every mode, and in the pipe editor the same drag also
// turns the view.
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
    // Only a fresh key, press or wheel turn ends the confirmation; moves and releases, such as the
    // one that follows a click, leave it.
    if (message.kind == MessageKind::kKeyDown || message.kind == MessageKind::kLeftDown ||
        message.kind == MessageKind::kRightDown || message.kind == MessageKind::kWheel)
        end_confirmation(app);
    switch (message.kind) {
    case MessageKind::kKeyDown:
        handle_key(app, message.key, message.control);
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
    case MessageKind::kDropFile: // as N, so that Ctrl+Z takes it back too
        run_recorded(app, [&] { open_object_path(app, message.path, false); });
        break;
    case MessageKind::kWheel:
        handle_wheel(app, message.wheel_steps);
        break;
    case MessageKind::kResize:
        resize_layout(app, message.width, message.height);
        break;
    case MessageKind::kDestroy:
        app.platform->post_quit(0);
        break;
    // run_frame_loop returns on the platform's quit message before dispatching it, so there is
    // nothing to do here.
    case MessageKind::kQuit:
        break;
    }
    if (app.panel.command_id != 0) run_command_recorded(app);
    // Without this, the next message, even a plain mouse move, would run the command again.
    app.panel.command_id = 0;
}
