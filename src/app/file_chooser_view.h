#pragma once
// The open-file chooser as drawn in the window with the built-in font, and
// where a mouse position falls on it.

#include "app/file_chooser.h"
#include "app/window_image.h"

struct ChooserRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool contains(int px, int py) const {
        return px >= x && px < x + width && py >= y && py < y + height;
    }
};

// Positions in client pixels of a chooser centred in the window.
struct ChooserLayout {
    ChooserRect box;
    ChooserRect list; // rows of kChooserRowHeight pixels
    int list_rows = 1;
    int folder_y = 0;
    ChooserRect name_line;
    ChooserRect filter_line; // a click shows the next filter
    ChooserRect open_button;
    ChooserRect cancel_button;
    int notice_y = 0;
};

inline constexpr int kChooserRowHeight = 16;

ChooserLayout layout_file_chooser(int window_width, int window_height);

enum class ChooserPart { kNothing, kEntry, kFilter, kOpen, kCancel };

struct ChooserHit {
    ChooserPart part = ChooserPart::kNothing;
    int entry = -1; // index into entries() for kEntry
};

ChooserHit hit_file_chooser(const ChooserLayout& layout, const FileChooser& chooser, int x, int y);

// Draws the whole chooser over the window picture.
void draw_file_chooser(const FileChooser& chooser, const ChooserLayout& layout, WindowImage& image);
