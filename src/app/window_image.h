#pragma once
// The window's whole picture in memory: the client area of screen_width x
// (screen_height + 30) pixels, 0x00RRGGBB, rows top-down. Both platform
// backends draw into it; the window backend then shows it on the screen.

#include <cstdint>
#include <vector>

class WindowImage {
  public:
    // Makes the picture width x height pixels, all 0. Returns false, keeping
    // the picture as it was, when its pixels cannot be had.
    bool resize(int width, int height);
    // The new size, keeping the pixels that stay inside at their places; the
    // new ones are 0. Returns false, keeping the picture as it was, when its
    // pixels cannot be had.
    bool resize_keeping(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    const uint32_t* pixels() const { return pixels_.data(); }
    uint32_t* pixels() { return pixels_.data(); }

    // Copies a width x height bitmap 1:1 to client (x, y); the parts outside
    // the client area are left out.
    void present(const uint32_t* source, int width, int height, int x, int y);
    // Paints a client rectangle, clipped to the client area, in one colour.
    void fill(int x, int y, int width, int height, uint32_t colour);
    // Draws `length` characters with the built-in font, white on black, at
    // client (x, y); the text's whole 8 x 16 cells are painted.
    void draw_text(int x, int y, const char* text, int length);
    // Draws a NUL-terminated text's ink in white over what is there.
    void draw_ink(int x, int y, const char* text);

  private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint32_t> pixels_;
};
