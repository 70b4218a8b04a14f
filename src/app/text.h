#pragma once
// Glyph text drawn with the built-in 8 x 16 font, number formatting, the
// progress message of the status strip and the statistics bitmap.

#include <cstdint>

struct App;

// GlyphFont: 4096 bytes, 256 glyphs of 8 x 16. Row r of the glyph of code c
// is the byte at (c / 16) * 256 + 16 * r + (15 - c % 16); bit b (b = 0 the
// leftmost column) is 0 where the glyph has ink. Only printable ASCII has ink.
extern const uint8_t (&kGlyphFont)[4096];

// Draws a NUL-terminated 8-bit string at (x, y) of a 32-bit bitmap of
// width x height pixels: white where a glyph has ink, other pixels unchanged,
// x advancing by 8 a character. Callers keep text inside the bitmap; pixels
// that fall outside it anyway are skipped, never written.
void draw_text(int x, int y, const uint8_t* font, int width, int height, const char* text,
               uint32_t* bitmap);

// Unsigned decimal text followed by a NUL; returns the position of the NUL.
// Needs room for 11 bytes.
char* format_uint(uint32_t value, char* destination);

// A float as text: the magnitude's integer part, ".", then one to six fraction
// digits, truncated; no NUL. A set sign bit puts "-" into the byte before
// `destination`, which the caller must own. Integer parts beyond the u32 range
// give 4294967295, NaN gives 0. Returns the position past the last digit;
// needs room for 17 bytes.
char* format_float(const float* source, char* destination);

// Shows a mesh operation's message in the status strip at window (5, 5).
void show_progress(App& app, const char* message);

// Shows a short confirmation in the status strip as show_progress does. It
// holds the strip, which the frame loop then leaves to it instead of drawing
// the mode name over it, until end_confirmation.
void show_confirmation(App& app, const char* message);

// Blanks the strip of a confirmation still shown and gives it back to the
// mode name; nothing when none is shown.
void end_confirmation(App& app);

// The three numbers of the statistics bitmap.
struct StatisticsCounts {
    int32_t edges, faces, vertices;
};

// Redraws the statistics bitmap with the counts and shows it at window
// (render_width, 250).
void draw_statistics(App& app, const StatisticsCounts& counts);

// The same with the object's edge, face and vertex counts.
void draw_statistics(App& app);
