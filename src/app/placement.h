#pragma once
// The placement panel: three handles that move, lift and scale the object
// merged in with M. The high byte of each placement_panel pixel is the id of
// the handle drawn there, 0xFF where there is none.

#include <cstdint>

#include "app/app.h"

// Redraws the panel (grey, then handles 1, 2 and 3) and shows it at window
// (screen_width - 400, screen_height - 500).
void draw_placement_panel(App& app);

// Fills the 5 x 5 square of columns x - 5 .. x - 1 and rows y - 2 .. y + 2,
// x and y first limited to 5 .. 395, with colour + id * 2^24.
void placement_handle_square(Scene& scene, int x, int y, uint32_t colour, uint32_t id);

// A left press at a client position: grabs the handle drawn there, if any.
void placement_press(App& app, int client_x, int client_y);

// A drag step: the held handle sets its values from the panel point, then the
// panel is redrawn. Returns false if no handle is held.
bool placement_move(App& app, int client_x, int client_y);

// A left release: no handle is held any more.
void placement_release(App& app);
