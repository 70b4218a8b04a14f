/*
 * Turns text and numbers into pixels and shows them. The strip and statistics functions clear a
 * bitmap held by the scene, draw glyphs into it with draw_text and pass it to the platform's
 * present. The number formatters write into the caller's buffer and return the end of the text,
 * which lets format_float build on format_uint. The flag confirmation_shown ties show_confirmation
 * to the end_confirmation that must follow it.
 */
#include "app/text.h"

#include <algorithm>
#include <cmath>

#include "app/app.h"

void draw_text(int x, int y, const uint8_t* font, int width, int height, const char* text,
               uint32_t* bitmap) {
    for (const char* p = text; *p != '\0'; ++p, x += 8) {
        // The cast keeps codes from 128 up in range where char is signed; a negative one would
        // index outside the font.
        const unsigned c = uint8_t(*p);
        // For 'A' (65) the block is 4 and the column 15 - 1 = 14, so its top row is byte 1038 and
        // the next rows follow 16 bytes apart.
        const uint8_t* glyph = font + (c / 16) * 256 + (15 - c % 16);
        for (int r = 0; r < 16; ++r) {
            const int py = y + r;
            if (py < 0 || py >= height) continue;
            const uint8_t row = glyph[16 * r];
            for (int b = 0; b < 8; ++b) {
                const int px = x + b;
                if ((row >> b) & 1u || px < 0 || px >= width) continue;
                bitmap[size_t(py) * size_t(width) + size_t(px)] = 0xFFFFFF;
            }
        }
    }
}

char* format_uint(uint32_t value, char* destination) {
    // Ten digits hold the largest value, 4294967295. They come out lowest first (305 is stored as
    // 5, 0, 3) and are copied backwards.
    char digits[10];
    int n = 0;
    do {
        digits[n++] = char('0' + value % 10);
        value /= 10;
    } while (value != 0);
    while (n > 0) *destination++ = digits[--n];
    *destination = '\0';
    return destination;
}

char* format_float(const float* source, char* destination) {
    const float value = *source;
    const bool negative = std::signbit(value);
    // single precision throughout: each step rounds to a float, so 0.1f
    // reaches exactly 0 after its first digit and prints as 0.1
    const float a = std::fabs(value);
    uint32_t whole = 0;
    float fraction = 0.0f;
    // Tested before the cast, which is undefined for values that do not fit. Infinity also lands
    // here and prints as 4294967295.0; NaN fails both tests and keeps the zeros.
    if (a >= 4294967296.0f) {
        whole = UINT32_MAX;
    } else if (a == a) {
        whole = uint32_t(a);
        fraction = a - float(whole);
    }
    // The point written next replaces the NUL that format_uint left.
    char* p = format_uint(whole, destination);
    *p++ = '.';
    // 2.25 leaves a fraction of 0.25: the first pass writes 2 and keeps 0.5, the second writes 5
    // and reaches 0, which ends the loop.
    for (int i = 0; i < 6; ++i) {
        fraction *= 10.0f;
        const int digit = int(fraction);
        *p++ = char('0' + digit);
        fraction -= float(digit);
        if (fraction == 0.0f) break;
    }
    if (negative) destination[-1] = '-';
    return p;
}

void show_progress(App& app, const char* message) {
    Scene& s = app.scene;
    if (s.status_strip.empty()) return;
    std::fill_n(s.status_strip.data(), kStatusWidth * kStatusHeight, 0u);
    draw_text(5, 5, kGlyphFont, kStatusWidth, kStatusHeight, message, s.status_strip.data());
    app.platform->present(s.status_strip.data(), kStatusWidth, kStatusHeight, 5, 5);
}

void show_confirmation(App& app, const char* message) {
    show_progress(app, message);
    app.confirmation_shown = true;
}

void end_confirmation(App& app) {
    if (!app.confirmation_shown) return;
    app.confirmation_shown = false;
    app.platform->blank(0, 0, app.scene.render_width, kStripHeight);
}

void draw_statistics(App& app, const StatisticsCounts& counts) {
    Scene& s = app.scene;
    if (s.stats_bitmap.empty()) return;
    uint32_t* bitmap = s.stats_bitmap.data();
    std::fill_n(bitmap, kStatsWidth * kStatsHeight, 0u);
    char number[11];
    const auto line = [&](int y, const char* text) {
        draw_text(5, y, kGlyphFont, kStatsWidth, kStatsHeight, text, bitmap);
    };
    const auto count = [&](int y, int32_t value) {
        format_uint(uint32_t(value), number);
        line(y, number);
    };
    // Lines are 17 pixels apart, one more than the glyph height, so rows of text never touch.
    line(2, "Unique edges:");
    count(19, counts.edges);
    line(36, "Faces");
    count(53, counts.faces);
    line(70, "Vertices");
    count(87, counts.vertices);
    app.platform->present(bitmap, kStatsWidth, kStatsHeight, s.render_width, 250);
}

void draw_statistics(App& app) {
    const Scene& s = app.scene;
    draw_statistics(app, {s.edge_count, s.face_count, s.vertex_count});
}
