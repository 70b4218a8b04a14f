/*
 * Draws box parts through WindowImage's fill and draw_ink, and cuts text by character count, which
 * matches pixels because the glyphs have a fixed width.
 */
#include "app/modal_drawing.h"

void fill_rect(WindowImage& image, const ClientRect& r, uint32_t colour) {
    image.fill(r.x, r.y, r.width, r.height, colour);
}

void outline_rect(WindowImage& image, const ClientRect& r, uint32_t colour) {
    image.fill(r.x, r.y, r.width, 1, colour);
    // The far edges lie at height - 1 and width - 1, so the border stays inside the area that
    // contains() accepts.
    image.fill(r.x, r.y + r.height - 1, r.width, 1, colour);
    image.fill(r.x, r.y, 1, r.height, colour);
    image.fill(r.x + r.width - 1, r.y, 1, r.height, colour);
}

void draw_label(WindowImage& image, int x, int y, const std::string& text) {
    image.draw_ink(x, y, text.c_str());
}

void draw_box_button(WindowImage& image, const ClientRect& r, const char* text) {
    outline_rect(image, r, kBoxOutline);
    const int text_width = kGlyphWidth * int(std::char_traits<char>::length(text));
    draw_label(image, r.x + (r.width - text_width) / 2, r.y + (r.height - kGlyphHeight) / 2, text);
}

std::string fit_text(const std::string& text, int columns, bool keep_end) {
    if (columns <= 0) return {};
    if (int(text.size()) <= columns) return text;
    // Dots would leave no room for text here, so the start is kept without them.
    if (columns <= 3) return text.substr(0, size_t(columns));
    // "abcdefgh" in 6 columns becomes "abc...", or "...fgh" with keep_end.
    const size_t kept = size_t(columns - 3);
    return keep_end ? "..." + text.substr(text.size() - kept) : text.substr(0, kept) + "...";
}
