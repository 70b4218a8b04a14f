/*
 * Pins down the byte layout of the glyph font, then the text drawing and number formatting built
 * on plain buffers. The font tests settle where a glyph lies and which bit value is ink; the
 * drawing tests then use the single column of '|' as a probe with known pixels. The formatting
 * tests fill their buffers beforehand, so that a terminator or a stray byte shows up.
 */
#include "app/text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Each block of 256 bytes holds 16 glyphs of 16 rows, and within a row the glyphs run from right
// to left. For '|' (124) the block is 7 and the byte is 15 - 12 = 3, so row r is at 7 * 256 + 16 *
// r + 3.
uint8_t glyph_row(int code, int row) {
    return kGlyphFont[(code / 16) * 256 + 16 * row + (15 - code % 16)];
}

// Ink is a 0 bit, so a row of 0xFF is blank.
bool glyph_has_ink(int code) {
    for (int r = 0; r < 16; ++r)
        if (glyph_row(code, r) != 0xFF) return true;
    return false;
}

TEST(GlyphFont, OnlyPrintablesOtherThanSpaceHaveInk) {
    for (int code = 0; code < 256; ++code) {
        // Codes 33 to 126; space, 127 and the codes from 128 up must be blank.
        const bool printable = code > 32 && code < 127;
        EXPECT_EQ(glyph_has_ink(code), printable) << "code " << code;
    }
}

TEST(GlyphFont, BarIsStoredAtItsLayoutPositionWithInvertedBits) {
    // '|' is one column (column 3) on rows 2..13
    for (int r = 0; r < 16; ++r) {
        // 0xF7: only bit 3 is clear. Bit 0 is the leftmost column, as the drawing test below shows
        // with ink at x = 2 + 3.
        const uint8_t expected = (r >= 2 && r <= 13) ? uint8_t(~(1u << 3)) : 0xFF;
        EXPECT_EQ(kGlyphFont[7 * 256 + 16 * r + 3], expected) << "row " << r;
    }
}

TEST(DrawText, InkTurnsWhiteAndEverythingElseKeepsItsColour) {
    constexpr int kWidth = 20, kHeight = 18;
    std::vector<uint32_t> bitmap(kWidth * kHeight, 0x123456);
    draw_text(2, 1, kGlyphFont, kWidth, kHeight, "| ", bitmap.data());
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            // With the text at (2, 1) the bar covers x = 5 and y = 3 to 14. The background keeps
            // its colour, under the trailing space too.
            const bool ink = x == 2 + 3 && y >= 1 + 2 && y <= 1 + 13;
            EXPECT_EQ(bitmap[size_t(y * kWidth + x)], ink ? 0xFFFFFFu : 0x123456u) << x << "," << y;
        }
    }
}

TEST(DrawText, SecondCharacterStartsEightPixelsRight) {
    constexpr int kWidth = 24, kHeight = 16;
    std::vector<uint32_t> bitmap(kWidth * kHeight, 0);
    draw_text(0, 0, kGlyphFont, kWidth, kHeight, " |", bitmap.data());
    // Row 5 lies within the bar's rows 2 to 13, and 8 + 3 is column 3 of the second cell.
    EXPECT_EQ(bitmap[size_t(5 * kWidth + 8 + 3)], 0xFFFFFFu);
    EXPECT_EQ(bitmap[size_t(5 * kWidth + 3)], 0u);
}

TEST(DrawText, TextReachingPastTheBitmapWritesNothingOutsideIt) {
    constexpr int kWidth = 16, kHeight = 16;
    // 32 guard words, two bitmap rows, lie on each side of the 16 x 16 bitmap.
    std::vector<uint32_t> canvas(size_t(kWidth * kHeight) + 64, 0xABCDEF);
    uint32_t* bitmap = canvas.data() + 32;
    // The first glyph covers x 10 to 17 and y 8 to 23, so it crosses the right and bottom edges;
    // the next call crosses the left and top ones.
    draw_text(10, 8, kGlyphFont, kWidth, kHeight, "WWWW", bitmap);
    draw_text(-5, -9, kGlyphFont, kWidth, kHeight, "MM", bitmap);
    for (int i = 0; i < 32; ++i) {
        EXPECT_EQ(canvas[size_t(i)], 0xABCDEFu);
        EXPECT_EQ(canvas[canvas.size() - 1 - size_t(i)], 0xABCDEFu);
    }
}

TEST(FormatUint, WritesDigitsAndReturnsTheTerminator) {
    const struct {
        uint32_t value;
        const char* text;
    } cases[] = {{0, "0"}, {7, "7"}, {10, "10"}, {4294967295u, "4294967295"}};
    for (const auto& c : cases) {
        // The longest value has ten digits and needs 11 bytes with its terminator.
        char buffer[12];
        std::memset(buffer, 'x', sizeof buffer);
        char* end = format_uint(c.value, buffer);
        EXPECT_STREQ(buffer, c.text);
        EXPECT_EQ(end, buffer + std::strlen(c.text));
    }
}

TEST(FormatFloat, TruncatesUpToSixDigitsAndSignsTheByteBefore) {
    const struct {
        float value;
        const char* digits;
        bool minus;
    } cases[] = {
        {1.0f, "1.0", false},
        {0.5f, "0.5", false},
        {-2.25f, "2.25", true},
        {1.0f / 3.0f, "0.333333", false},
        {0.1f, "0.1", false}, // each step rounds to a float: 0.1f x 10 is 1.0f
        {0.7f, "0.7", false},
        {200.0f, "200.0", false},
        {-0.0f, "0.0", true},
        {0.999999999f, "1.0", false},     // rounds to 1.0f on conversion
        {2.0f / 3.0f, "0.666666", false}, // truncated, not rounded
        {5e9f, "4294967295.0", false},    // beyond u32 saturates
    };
    for (const auto& c : cases) {
        char buffer[20];
        std::memset(buffer, ' ', sizeof buffer);
        // Starts one byte in, because a minus goes into the byte before the digits; a caller must
        // own that byte.
        char* end = format_float(&c.value, buffer + 1);
        EXPECT_EQ(std::string(buffer + 1, end), c.digits) << c.value;
        // -0.0f expects a minus too, so a plain test for less than zero would not do.
        EXPECT_EQ(buffer[0], c.minus ? '-' : ' ') << c.value;
        EXPECT_EQ(*end, ' ') << "no terminator is written";
    }
}

} // namespace
