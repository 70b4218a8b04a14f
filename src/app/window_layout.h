#pragma once
// The parts of the window's layout that follow the screen size: the drag
// limits and the texture area at start-up, and everything size-bound when the
// window is resized.

struct App;

// The smallest screen a resized window keeps, the smallest at which no part
// of the layout covers another: the mode name (x 10 to 298) lies over a view
// of 300 pixels beside the 400-pixel panel, and the placement panel (400
// high, its bottom 100 above the screen's) starts at the top.
inline constexpr int kMinWindowScreenWidth = 700;
inline constexpr int kMinWindowScreenHeight = 500;

// Drag limits (6, 6) to (W - 6, H - 6) and the texture area's corner b at
// (W - 7, H - 7) for the current render size.
void set_drag_limits(App& app);

// The window's client area is now client_width x client_height: the screen
// size becomes client_width x (client_height - 30), limited to
// kMinWindowScreenWidth x kMinWindowScreenHeight and the largest size
// --screen accepts, and the view, the panel's place, the strips and every
// W x H buffer follow it as they follow the screen size at start-up. The
// object, the lights, the images and every button state stay; the texture
// area's corners stay inside the new drag limits, corner b following the
// view's corner when it was still there. Returns false after "Memory fail."
// with the old layout kept.
bool resize_layout(App& app, int client_width, int client_height);
