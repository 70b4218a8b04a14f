#pragma once
// What the boxes the program draws over its window share: client rectangles,
// their colours, outlines, buttons and text cut to fit, all with the built-in
// 8 x 16 font.

#include <cstdint>
#include <string>

#include "app/window_image.h"

struct ClientRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool contains(int px, int py) const {
        return px >= x && px < x + width && py >= y && py < y + height;
    }
};

inline constexpr uint32_t kBoxBackground = 0x1C2430;
inline constexpr uint32_t kBoxOutline = 0x00FF00; // the panel's green
inline constexpr int kGlyphWidth = 8;
inline constexpr int kGlyphHeight = 16;

// Paints a rectangle in one colour, clipped to the image.
void fill_rect(WindowImage& image, const ClientRect& r, uint32_t colour);
// Paints the rectangle's one-pixel border.
void outline_rect(WindowImage& image, const ClientRect& r, uint32_t colour);
// Draws a text's ink in white at (x, y).
void draw_label(WindowImage& image, int x, int y, const std::string& text);
// An outlined button with its text centred.
void draw_box_button(WindowImage& image, const ClientRect& r, const char* text);
// Text cut to `columns` characters, "..." marking what was left out: the end
// is kept when `keep_end`, else the start. No columns give an empty text.
std::string fit_text(const std::string& text, int columns, bool keep_end);
