/*
 * Keeps the button states and the panel's picture in step with keys and mouse. A key advances its
 * button at once, while a click takes panel_press and then panel_release; both end in
 * advance_button, which leaves the button's id in command_id. Drawing goes into panel_bitmap,
 * which is then presented at the window's right edge.
 */
#include "app/panel.h"

#include <algorithm>

#include "app/text.h"
#include "raster/draw_primitives.h"

namespace {

constexpr uint32_t kPanelGreen = 0x00FF00;

Bitmap32 panel_bitmap(App& app) {
    return {app.scene.panel_bitmap.data(), kPanelWidth};
}

void show_panel(App& app) {
    app.platform->present(app.scene.panel_bitmap.data(), kPanelWidth, kPanelHeight,
                          app.scene.screen_width - kPanelWidth, 0);
}

} // namespace

void draw_panel(App& app) {
    uint32_t* pixels = app.scene.panel_bitmap.data();
    // Clearing everything also removes the inner outline that panel_press drew.
    std::fill_n(pixels, kPanelWidth * kPanelHeight, 0u);
    for (const ControlButton& b : app.panel.button_table) {
        draw_rect_outline(panel_bitmap(app), b.x1, b.y1, b.x2, b.y2, kPanelGreen);
        draw_text(b.x1 + 3, b.y1, kGlyphFont, kPanelWidth, kPanelHeight, b.label, pixels);
        if (b.option_texts)
            draw_text(b.x1 + 93, b.y1, kGlyphFont, kPanelWidth, kPanelHeight,
                      b.option_texts[b.state], pixels);
    }
    show_panel(app);
}

void advance_button(Panel& panel, ControlButton& button) {
    // With 3 states the sequence is 0, 1, 2, 0. The state indexes option_texts in draw_panel, so
    // it must stay below state_count, which must not be 0.
    button.state = uint8_t((button.state + 1) % button.state_count);
    panel.command_id = button.id;
}

void press_key_button(App& app, uint32_t key) {
    for (ControlButton& b : app.panel.button_table) {
        // A second key of 0 means there is none and matches nothing.
        if (uint32_t(uint16_t(b.key)) == key || (b.second_key && uint32_t(b.second_key) == key)) {
            advance_button(app.panel, b);
            draw_panel(app);
            return;
        }
    }
}

bool point_in_rect(uint32_t point, uint32_t low, uint32_t high) {
    const int x = mouse_x(point), y = mouse_y(point);
    return x >= mouse_x(low) && y >= mouse_y(low) && x < mouse_x(high) && y < mouse_y(high);
}

ControlButton* panel_hit(Panel& panel, int px, int py) {
    const uint32_t point = pack_mouse(px, py);
    for (ControlButton& b : panel.button_table) {
        if (point_in_rect(point, pack_mouse(b.x1, b.y1), pack_mouse(b.x2, b.y2))) return &b;
    }
    return nullptr;
}

void panel_press(App& app, ControlButton& button) {
    draw_rect_outline(panel_bitmap(app), button.x1 + 2, button.y1 + 2, button.x2 - 2, button.y2 - 2,
                      kPanelGreen);
    button.highlight = 1;
    show_panel(app);
}

void panel_release(App& app, ControlButton& button) {
    // A release counts only after a press on the same button. The panel is not redrawn here, so
    // the inner outline stays until the next draw_panel.
    if (button.highlight != 1) return;
    button.highlight = 0;
    advance_button(app.panel, button);
}
