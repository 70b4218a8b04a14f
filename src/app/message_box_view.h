#pragma once
// The message box as the program draws it in its window: the icon's meaning
// in words as the title, the message wrapped to the box, and an OK button;
// and what closes it.

#include <string>
#include <vector>

#include "app/modal_drawing.h"
#include "app/platform.h"

// Positions in client pixels of a message box centred in the window.
struct MessageBoxLayout {
    ClientRect box;
    int title_y = 0;
    int text_x = 0, text_y = 0;     // the first line's top-left; lines are 16 pixels apart
    std::vector<std::string> lines; // the message wrapped at spaces to the box
    ClientRect ok_button;
};

// "Error" for the error icon, "Information" for none.
const char* message_box_title(bool error_icon);

// Lays out `text` in a box at most 480 pixels wide and no wider than the
// window allows, wrapped at spaces (a word longer than a line is cut); as
// many lines as the window's height leaves room for, the last one ending in
// "..." when the text is longer.
MessageBoxLayout layout_message_box(int window_width, int window_height, const std::string& text);

// Draws the whole box over the window picture.
void draw_message_box(const MessageBoxLayout& layout, bool error_icon, WindowImage& image);

// True for the messages that close the box: Enter, Escape, a left press on
// the OK button, and the window being closed.
bool closes_message_box(const MessageBoxLayout& layout, const WindowMessage& message);
