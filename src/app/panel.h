#pragma once
// The control panel: drawing, the key lookup and the mouse hit test.

#include <cstdint>

#include "app/app.h"

// Redraws panel_bitmap (outlines, labels, option texts) and shows it at window
// (screen_width - 400, 0).
void draw_panel(App& app);

// Advances the first button whose key or second key is `key` and sets
// command_id; nothing happens for a key no button has.
void press_key_button(App& app, uint32_t key);

// True if the point lies in the rectangle from corner `low` (inclusive) to
// `high` (exclusive); all three are packed x low, y high.
bool point_in_rect(uint32_t point, uint32_t low, uint32_t high);

// The first button in table order under the panel point, or nullptr.
ControlButton* panel_hit(Panel& panel, int px, int py);

// A mouse press on a button: an inner outline, and the button waits for its
// release.
void panel_press(App& app, ControlButton& button);

// A mouse release over a button: if it was pressed, its state advances and
// command_id is set.
void panel_release(App& app, ControlButton& button);

// Advances a button's state by one, wrapping to 0, and sets command_id.
void advance_button(Panel& panel, ControlButton& button);
