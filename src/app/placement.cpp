/*
 * Uses the panel's picture as its own hit map: every handle is painted with its id in the high
 * byte, and a press reads that byte back. The id is held in placement_handle while moves write
 * panel coordinates into the merge values and redraw, until a release clears it. The panel must
 * have been drawn before a press can find a handle.
 */
#include "app/placement.h"

#include <algorithm>

namespace {

constexpr uint32_t kBackground = 0xFF1F1F1F;
constexpr uint32_t kHandleColours[3] = {0x00FFFF, 0xFF00FF, 0xFFFF00};

int panel_x(const Scene& scene, int client_x) {
    return client_x - scene.screen_width + kPlacementSize;
}
int panel_y(const Scene& scene, int client_y) {
    // The panel's top is 500 pixels above the window's bottom, as in draw_placement_panel: at a
    // height of 1080, client row 580 is panel row 0.
    return client_y - scene.screen_height + 500;
}

} // namespace

void placement_handle_square(Scene& scene, int x, int y, uint32_t colour, uint32_t id) {
    // Keeps the square inside the bitmap: x = 5 fills columns 0 to 4.
    x = std::clamp(x, 5, 395);
    y = std::clamp(y, 5, 395);
    uint32_t* pixels = scene.placement_panel.data();
    for (int row = y - 2; row <= y + 2; ++row)
        std::fill_n(pixels + row * kPlacementSize + x - 5, 5, colour + (id << 24));
}

void draw_placement_panel(App& app) {
    Scene& s = app.scene;
    std::fill_n(s.placement_panel.data(), kPlacementSize * kPlacementSize, kBackground);
    placement_handle_square(s, s.merge_position[0], s.merge_position[1], kHandleColours[0], 1);
    // Handles 2 and 3 have fixed columns, so they slide only up and down.
    placement_handle_square(s, 5, s.merge_position[2], kHandleColours[1], 2);
    placement_handle_square(s, 390, s.merge_scale, kHandleColours[2], 3);
    app.platform->present(s.placement_panel.data(), kPlacementSize, kPlacementSize,
                          s.screen_width - kPlacementSize, s.screen_height - 500);
}

void placement_press(App& app, int client_x, int client_y) {
    const int px = panel_x(app.scene, client_x), py = panel_y(app.scene, client_y);
    if (px < 0 || px >= kPlacementSize || py < 0 || py >= kPlacementSize) return;
    const uint32_t id = app.scene.placement_panel[size_t(py * kPlacementSize + px)] >> 24;
    if (id >= 1 && id <= 3) app.placement.placement_handle = int16_t(id);
}

bool placement_move(App& app, int client_x, int client_y) {
    Scene& s = app.scene;
    // Unlike a press, a drag may leave the panel, so the values can be negative or exceed its
    // size; only the drawn square is limited.
    const int16_t px = int16_t(panel_x(s, client_x)), py = int16_t(panel_y(s, client_y));
    switch (app.placement.placement_handle) {
    case 1:
        s.merge_position[0] = px;
        s.merge_position[1] = py;
        break;
    case 2:
        s.merge_position[2] = py;
        break;
    case 3:
        s.merge_scale = py;
        break;
    default:
        return false;
    }
    draw_placement_panel(app);
    return true;
}

void placement_release(App& app) {
    app.placement.placement_handle = 0;
}
