#pragma once
// Glyph text drawn with the built-in 8 x 16 font, number formatting, the
// progress message of the status strip and the statistics bitmap.

#include <cstdint>

struct App;
struct Scene;

// GlyphFont: 4096 bytes, 256 glyphs of 8 x 16. Row r of the glyph of code c
// is the byte at (c / 16) * 256 + 16 * r + (15 - c % 16); bit b (b = 0 the
// leftmost column) is 0 where the glyph has ink.
extern const uint8_t kGlyphFont[4096];

// Draws a NUL-terminated 8-bit string at (x, y) of a 32-bit bitmap whose rows
// are `width` pixels: white where a glyph has ink, nothing clipped.
void draw_text(int x, int y, const uint8_t* font, int width, int height, const char* text,
               uint32_t* bitmap);

// Unsigned decimal text followed by a NUL; returns the position of the NUL.
char* format_uint(uint32_t value, char* destination);

// A float as text with up to six fraction digits, no NUL; a minus sign goes
// into the byte before `destination`. Returns the position past the last digit.
char* format_float(const float* source, char* destination);

// Shows a mesh operation's message in the status strip at window (5, 5).
void show_progress(App& app, const char* message);

// Redraws the statistics bitmap and shows it at window (render_width, 250).
void draw_statistics(App& app);
