#include "app/window_layout.h"

#include <algorithm>

#include "app/app.h"
#include "app/command_line.h"
#include "app/panel.h"
#include "app/placement.h"
#include "app/text.h"

namespace {

bool corner_at(const float corner[2], int x, int y) {
    return corner[0] == float(x) && corner[1] == float(y);
}

// Limits a corner to the drag limits; in the smallest views the upper limit
// lies below the lower one and wins.
void limit_corner(const InputState& in, float corner[2]) {
    for (int k = 0; k < 2; ++k)
        corner[k] = std::min(std::max(corner[k], float(in.drag_lower[k])), float(in.drag_upper[k]));
}

} // namespace

void set_drag_limits(App& app) {
    const Scene& s = app.scene;
    InputState& in = app.input;
    in.drag_lower[0] = 6;
    in.drag_lower[1] = 6;
    in.drag_upper[0] = s.render_width - 6;
    in.drag_upper[1] = s.render_height - 6;
    in.tex_area_corner_b[0] = float(s.render_width - 7);
    in.tex_area_corner_b[1] = float(s.render_height - 7);
}

bool resize_layout(App& app, int client_width, int client_height) {
    Scene& s = app.scene;
    InputState& in = app.input;
    const int width = std::clamp(client_width, kMinWindowScreenWidth, kMaxScreenSide);
    const int height =
        std::clamp(client_height - kStripHeight, kMinWindowScreenHeight, kMaxScreenSide);
    if ((width & ~1) == s.screen_width && (height & ~1) == s.screen_height) return true;
    const bool corner_b_at_view_corner =
        corner_at(in.tex_area_corner_b, s.render_width - 7, s.render_height - 7);
    const float corner_b[2] = {in.tex_area_corner_b[0], in.tex_area_corner_b[1]};
    if (!resize_view_buffers(s, width, height)) return false;

    set_drag_limits(app);
    if (!corner_b_at_view_corner) std::copy_n(corner_b, 2, in.tex_area_corner_b);
    limit_corner(in, in.tex_area_corner_a);
    limit_corner(in, in.tex_area_corner_b);
    // the frame loop shows the view, the panel, the mode name and the
    // statistics at their new places; the rest of the old picture goes
    end_confirmation(app);
    app.platform->repaint();
    draw_panel(app);
    if (app.panel.is_on(kNextMergeEdit)) draw_placement_panel(app);
    return true;
}
