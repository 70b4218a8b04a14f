#include "app/window_image.h"

#include <algorithm>
#include <string>

#include "app/text.h"

void WindowImage::resize(int width, int height) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    pixels_.assign(size_t(width_) * size_t(height_), 0u);
}

void WindowImage::present(const uint32_t* source, int width, int height, int x, int y) {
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
    if (x0 >= x1) return;
    for (int row = y0; row < y1; ++row)
        std::fill(pixels_.data() + size_t(row) * size_t(width_) + size_t(x0),
                  pixels_.data() + size_t(row) * size_t(width_) + size_t(x1), colour);
}

void WindowImage::draw_text(int x, int y, const char* text, int length) {
    if (length <= 0) return;
    std::string copy(text, size_t(length));
    fill(x, y, 8 * length, 16, 0u);
    ::draw_text(x, y, kGlyphFont, width_, height_, copy.c_str(), pixels_.data());
}

void WindowImage::draw_ink(int x, int y, const char* text) {
    ::draw_text(x, y, kGlyphFont, width_, height_, text, pixels_.data());
}
