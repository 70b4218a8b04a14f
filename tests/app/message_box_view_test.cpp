/*
 * Checks the message box in three steps that share one MessageBoxLayout: layout_message_box()
 * places the box, text lines and OK button for a window size, closes_message_box() tests input
 * against that layout, and draw_message_box() paints it into a WindowImage. Drawing and clicks
 * have to use the same layout, or the button seen and the button hit would differ. Messages and
 * images are made in memory, so no window is needed.
 */
#include "app/message_box_view.h"

#include <gtest/gtest.h>

#include <string>

namespace {

WindowMessage message(MessageKind kind, uint32_t key = 0, int x = 0, int y = 0) {
    WindowMessage m;
    m.kind = kind;
    m.key = key;
    m.position = pack_mouse(x, y);
    return m;
}

int count(const WindowImage& image, uint32_t colour) {
    int n = 0;
    for (int i = 0; i < image.width() * image.height(); ++i) n += image.pixels()[i] == colour;
    return n;
}

} // namespace

TEST(MessageBoxLayout, WrapsAtSpacesInsideTheBoxAndCutsOverlongWords) {
    const std::string long_word(100, 'x');
    const std::string text = "Not an 3d object file or read error. " + long_word + " end";
    const MessageBoxLayout l = layout_message_box(800, 630, text);
    // A character is 8 pixels wide and 24 pixels of the box width hold no text. At the greatest
    // width, 480, that gives (480 - 24) / 8 = 57 columns, so the 100-letter word has to be cut.
    const int columns = (l.box.width - 24) / 8;
    std::string joined;
    for (const std::string& line : l.lines) {
        EXPECT_LE(int(line.size()), columns) << line;
        EXPECT_NE(line.front(), ' ');
        joined += line;
    }
    // every character but the spaces at the breaks is kept, in order
    std::string letters;
    // Spaces are dropped from both strings because a line break swallows the space it falls on,
    // while spaces within a line stay.
    for (char c : text)
        if (c != ' ') letters += c;
    std::string joined_letters;
    for (char c : joined)
        if (c != ' ') joined_letters += c;
    EXPECT_EQ(joined_letters, letters);
    EXPECT_EQ(l.lines.front(), "Not an 3d object file or read error.");
    EXPECT_LE(l.box.width, 480);
}

TEST(MessageBoxLayout, StaysInsideTheSmallestWindowAndCutsWhatHasNoRoom) {
    // Even the whole 408 x 140 window has room for only 51 x 8 = 408 cells of 8 x 16 pixels, so
    // 2000 letters cannot fit and the last line must end in dots.
    const std::string text(2000, 'y');
    const MessageBoxLayout l = layout_message_box(408, 140, text);
    EXPECT_GE(l.box.x, 0);
    EXPECT_GE(l.box.y, 0);
    EXPECT_LE(l.box.x + l.box.width, 408);
    EXPECT_LE(l.box.y + l.box.height, 140);
    const std::string& last = l.lines.back();
    EXPECT_EQ(last.substr(last.size() - 3), "...");
    // the OK button lies inside the box, below the text
    EXPECT_GE(l.ok_button.x, l.box.x);
    EXPECT_LE(l.ok_button.x + l.ok_button.width, l.box.x + l.box.width);
    EXPECT_GE(l.ok_button.y, l.text_y + int(l.lines.size()) * 16);
    EXPECT_LE(l.ok_button.y + l.ok_button.height, l.box.y + l.box.height);
}

TEST(MessageBox, ClosesOnEnterEscapeAClickOnOkOrTheWindowClosing) {
    const MessageBoxLayout l = layout_message_box(800, 630, "Memory fail.");
    // Two pixels in from its corner is inside the button. The same offset from the box's corner,
    // used below, is inside the box but not on OK.
    const int ok_x = l.ok_button.x + 2, ok_y = l.ok_button.y + 2;
    const struct {
        WindowMessage m;
        bool closes;
    } cases[] = {
        {message(MessageKind::kKeyDown, kVkReturn), true},
        {message(MessageKind::kKeyDown, kVkEscape), true},
        {message(MessageKind::kKeyDown, kVkSpace), false},
        {message(MessageKind::kKeyDown, 'N'), false},
        {message(MessageKind::kLeftDown, 0, ok_x, ok_y), true},
        {message(MessageKind::kLeftDown, 0, l.box.x + 2, l.box.y + 2), false},
        {message(MessageKind::kRightDown, 0, ok_x, ok_y), false},
        {message(MessageKind::kMouseMove, 0, ok_x, ok_y), false},
        {message(MessageKind::kDestroy), true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(closes_message_box(l, c.m), c.closes)
            << int(c.m.kind) << " key " << c.m.key << " at " << mouse_x(c.m.position);
}

TEST(MessageBox, DrawsOnlyInsideItsBoxAndNamesTheIcon) {
    EXPECT_STREQ(message_box_title(true), "Error");
    EXPECT_STREQ(message_box_title(false), "Information");
    WindowImage error, info;
    for (WindowImage* image : {&error, &info}) {
        image->resize(640, 400);
        image->fill(0, 0, 640, 400, 0x123456);
    }
    const MessageBoxLayout l = layout_message_box(640, 400, "Memory fail.");
    draw_message_box(l, true, error);
    draw_message_box(l, false, info);
    // Equality checks both directions: fewer pixels of the fill colour would mean drawing outside
    // the box, more would mean a part of the box left unpainted.
    const int outside = 640 * 400 - l.box.width * l.box.height;
    EXPECT_EQ(count(error, 0x123456), outside);
    EXPECT_GT(count(error, 0xFFFFFF), 0);
    // the two titles differ, and only in their row
    int differ_elsewhere = 0, differ_in_title = 0;
    // Both images use the same layout, so only the title text, 16 pixels high from title_y, may
    // differ.
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 640; ++x) {
            const bool differ = error.pixels()[y * 640 + x] != info.pixels()[y * 640 + x];
            (y >= l.title_y && y < l.title_y + 16 ? differ_in_title : differ_elsewhere) += differ;
        }
    EXPECT_EQ(differ_elsewhere, 0);
    EXPECT_GT(differ_in_title, 0);
}
