#include "app/frame_loop.h"

#include <new>

#include "app/app.h"
#include "app/input.h"
#include "app/script_runner.h"
#include "app/text.h"
#include "edit/selection.h"
#include "pipeline/frame_overlays.h"
#include "geometry/pipe_editor.h"
#include "pipeline/render_frame.h"
#include "pipeline/render_modes.h"

namespace {

constexpr int32_t kPipeEditorFaces = 3; // the statistics' faces while the curve is shown

// The control point being dragged in the pipe editor, with the mouse's offset.
PipeDrag pipe_drag(const App& app) {
    const EditState& edit = app.scene.edit_state;
    if (edit.selected_vertex == 0) return {};
    return {int(edit.selected_vertex) - 1, edit.drag_now.x - edit.drag_start.x,
            edit.drag_now.y - edit.drag_start.y};
}

void draw_view(App& app) {
    if (app.panel.state(kLongPipe) == kLongPipeEdit) {
        draw_pipe_editor(app.scene, PipeCurveKind(app.panel.state(kPipeBezierBspline)),
                         pipe_drag(app));
        draw_statistics(app,
                        {app.scene.edge_count, kPipeEditorFaces, app.scene.pipe.curve_point_count});
        return;
    }
    const InputState& in = app.input;
    try {
        render_frame(app.scene, app.panel);
    } catch (const std::bad_alloc&) {
        // the frame's own lists (the faces of each row band) grow with the object
        app.platform->message_box(kMemoryFailMessage, true);
    }
    // a pool thread that could not be started, in this frame or before it
    if (app.scene.workspace.pool.take_start_failure())
        app.platform->message_box(kThreadStartFailMessage, false);
    draw_frame_overlays(app.scene, app.panel, {in.tex_area_corner_a, in.tex_area_corner_b});
    draw_statistics(app);
    draw_edit_overlay(app.scene, app.panel);
}

void show_window(App& app) {
    Scene& s = app.scene;
    Platform& p = *app.platform;
    p.present(s.frame_buffer.data(), s.render_width, s.render_height, 0, kStripHeight);
    p.present(s.panel_bitmap.data(), kPanelWidth, kPanelHeight, s.screen_width - kPanelWidth, 0);
    const int mode = app.panel.render_mode() % kRenderModeCount;
    if (!app.confirmation_shown)
        p.draw_system_text(10, 10, render_mode_names[mode], kModeNameLength);
}

bool pauses(const App& app) {
    return app.panel.state(kEditMesh) == kEditMeshOff && app.panel.state(kSpeed) == kSpeedIdle;
}

// While a script runs it sets the pace, one of its lines a pass, so that it
// gives the same pictures in a window as headless: the window's own messages
// (closing, resizing) are handled at once without taking a pass, and the
// user's keys, buttons, moves and wheel are dropped. Returns the quit
// message's code when one comes.
std::optional<int> take_window_messages_under_script(App& app) {
    Platform& platform = *app.platform;
    while (platform.peek_message()) {
        const WindowMessage message = platform.get_message();
        if (message.kind == MessageKind::kQuit) return message.exit_code;
        if (message.kind == MessageKind::kDestroy || message.kind == MessageKind::kResize)
            dispatch_message(app, message);
    }
    return std::nullopt;
}

} // namespace

void dispatch_message(App& app, const WindowMessage& message) {
    process_message(app, message);
}

void advance_rotation(App& app) {
    Scene& s = app.scene;
    const Panel& panel = app.panel;
    int step = panel.state(kRunStop) == kRunning ? 1 : 0;
    // the object holds still while it is edited and while a control point is held
    if (panel.state(kEditMesh) != kEditMeshOff || has_selection(s.edit_state)) step = 0;
    switch (panel.state(kRotary)) {
    case kRotaryY:
        s.angle_y = (s.angle_y + step) & 255;
        break;
    case kRotaryX:
        s.angle_x = (s.angle_x + step) & 255;
        break;
    case kRotaryZ:
        s.angle_z = (s.angle_z + step) & 255;
        break;
    default:
        break;
    }
    if (panel.state(kRotary) == kRotaryCustom || panel.state(kLongPipe) == kLongPipeEdit) {
        // the drag distance over 4 in y (high half) and x (low half)
        s.angle_y = int32_t((app.input.rotate_delta >> 16) & 255);
        s.angle_x = int32_t(app.input.rotate_delta & 255);
    }
}

int run_frame_loop(App& app, RunControl& control) {
    Platform& platform = *app.platform;
    if (control.frame_limit == 0u) return 0;
    for (;;) {
        draw_view(app);
        advance_rotation(app);
        show_window(app);
        if (pauses(app)) platform.pause();
        ++control.frames_drawn;
        if (control.frame_limit && control.frames_drawn >= *control.frame_limit) return 0;

        if (control.script && !control.script->finished()) {
            if (const auto quit = take_window_messages_under_script(app)) return *quit;
            if (const auto message = control.script->next_message(app)) {
                dispatch_message(app, *message);
            } else if (control.end_with_script && control.script->finished()) {
                return 0;
            }
        } else if (platform.peek_message()) {
            const WindowMessage message = platform.get_message();
            if (message.kind == MessageKind::kQuit) return message.exit_code;
            dispatch_message(app, message);
        }
    }
}
