/*
 * Keeps a picture as one vector of pixels, row after row, and clips what is painted into it.
 * Resizing builds the new pixels apart and takes them over once they exist, which is why a failure
 * leaves the old picture whole. present and fill clip their rectangle first; the text calls rely
 * on the free draw_text to skip outside pixels.
 */
#include "app/window_image.h"

#include <algorithm>
#include <new>
#include <string>

#include "core/failure_hooks.h"

#include "app/text.h"

bool WindowImage::resize(int width, int height) {
    // A negative side counts as 0; cast directly it would become a huge size.
    const size_t w = size_t(std::max(width, 0)), h = size_t(std::max(height, 0));
    std::vector<uint32_t> pixels;
    if (!allocation_allowed(4 * w * h)) return false;
    try {
        pixels.assign(w * h, 0u);
    } catch (const std::bad_alloc&) {
        return false;
    }
    pixels_.swap(pixels);
    width_ = int(w);
    height_ = int(h);
    return true;
}

bool WindowImage::resize_keeping(int width, int height) {
    if (width == width_ && height == height_) return true;
    WindowImage kept;
    if (!kept.resize(width, height)) return false;
    // present does the clipping when the picture shrinks; when it grows, the pixels it does not
    // reach keep the 0 from resize.
    kept.present(pixels(), width_, height_, 0, 0);
    *this = std::move(kept);
    return true;
}

void WindowImage::present(const uint32_t* source, int width, int height, int x, int y) {
    // A bitmap 100 wide at x = -20 gives x0 = 0 and x1 = 80 in a wider picture, and each row is
    // read from source column 20.
    const int x0 = std::max(x, 0), x1 = std::min(x + width, width_);
    const int y0 = std::max(y, 0), y1 = std::min(y + height, height_);
    if (x0 >= x1 || y0 >= y1) return;
    for (int row = y0; row < y1; ++row) {
        const uint32_t* from = source + size_t(row - y) * size_t(width) + size_t(x0 - x);
        std::copy_n(from, x1 - x0, pixels_.data() + size_t(row) * size_t(width_) + size_t(x0));
    }
}

void WindowImage::fill(int x, int y, int width, int height, uint32_t colour) {
    const int x0 = std::max(x, 0), x1 = std::min(x + width, width_);
    const int y0 = std::max(y, 0), y1 = std::min(y + height, height_);
    // An empty range of rows just skips the loop, but x0 beyond x1 would hand std::fill a reversed
    // range.
    if (x0 >= x1) return;
    for (int row = y0; row < y1; ++row)
        std::fill(pixels_.data() + size_t(row) * size_t(width_) + size_t(x0),
                  pixels_.data() + size_t(row) * size_t(width_) + size_t(x1), colour);
}

void WindowImage::draw_text(int x, int y, const char* text, int length) {
    if (length <= 0) return;
    // The copy supplies the NUL at which ::draw_text stops, since `text` need not have one after
    // `length` characters.
    std::string copy(text, size_t(length));
    fill(x, y, 8 * length, 16, 0u);
    ::draw_text(x, y, kGlyphFont, width_, height_, copy.c_str(), pixels_.data());
}

void WindowImage::draw_ink(int x, int y, const char* text) {
    ::draw_text(x, y, kGlyphFont, width_, height_, text, pixels_.data());
}
