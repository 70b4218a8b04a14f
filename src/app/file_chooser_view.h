#pragma once
// The open-file chooser as drawn in the window with the built-in font, and
// where a mouse position falls on it.

#include "app/file_chooser.h"
#include "app/modal_drawing.h"

// Positions in client pixels of a chooser centred in the window.
struct ChooserLayout {
    ClientRect box;
    ClientRect list; // rows of kChooserRowHeight pixels
    int list_rows = 1;
    int folder_y = 0;
    ClientRect name_line;
    ClientRect filter_line; // a click shows the next filter
    ClientRect open_button;
    ClientRect cancel_button;
    int notice_y = 0;
};

inline constexpr int kChooserRowHeight = kGlyphHeight;

ChooserLayout layout_file_chooser(int window_width, int window_height);

enum class ChooserPart { kNothing, kEntry, kFilter, kOpen, kCancel };

struct ChooserHit {
    ChooserPart part = ChooserPart::kNothing;
    int entry = -1; // index into entries() for kEntry
};

ChooserHit hit_file_chooser(const ChooserLayout& layout, const FileChooser& chooser, int x, int y);

// Draws the whole chooser over the window picture.
void draw_file_chooser(const FileChooser& chooser, const ChooserLayout& layout, WindowImage& image);
