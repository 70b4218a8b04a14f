/*
 * Computes the chooser's rectangles from the window size, paints a FileChooser into them, and maps
 * a mouse position back to a part or an entry. Drawing and hit testing take the same
 * ChooserLayout, so they agree as long as the caller passes both the layout of the current window
 * size. The chooser is only read here: a hit is returned for the caller to act on, and the scroll
 * position comes from chooser.top().
 */
#include "app/file_chooser_view.h"

#include <algorithm>
#include <string>

namespace {

constexpr uint32_t kListBackground = 0x0C1018;
constexpr uint32_t kSelection = 0x2E5C9A;
constexpr int kMargin = 10;

void draw_entries(const FileChooser& chooser, const ChooserLayout& layout, WindowImage& image) {
    fill_rect(image, layout.list, kListBackground);
    outline_rect(image, layout.list, kBoxOutline);
    const auto& entries = chooser.entries();
    const int columns = (layout.list.width - 8) / kGlyphWidth;
    for (int row = 0; row < layout.list_rows; ++row) {
        const int index = chooser.top() + row;
        if (index >= int(entries.size())) break;
        const int y = layout.list.y + 2 + row * kChooserRowHeight;
        // The highlight goes down before the label so that the text lies over it, and it is one
        // pixel short at each side to spare the outline.
        if (index == chooser.selected())
            image.fill(layout.list.x + 1, y, layout.list.width - 2, kChooserRowHeight, kSelection);
        const ChooserEntry& entry = entries[size_t(index)];
        draw_label(image, layout.list.x + 4, y,
                   fit_text(entry.name + (entry.folder ? "/" : ""), columns, false));
    }
}

} // namespace

// The box keeps a 10-pixel gap to the window's edges up to 640 by 440, but the minimum of 200 by
// 160 wins in a small window. At 800 by 600 it is 640 by 440 with its corner at (80, 80).
ChooserLayout layout_file_chooser(int window_width, int window_height) {
    ChooserLayout l;
    const int width = std::max(std::min(640, window_width - 20), 200);
    const int height = std::max(std::min(440, window_height - 20), 160);
    l.box = {(window_width - width) / 2, (window_height - height) / 2, width, height};
    const int left = l.box.x + kMargin, inner = width - 2 * kMargin;
    l.folder_y = l.box.y + 26;
    const int bottom = l.box.y + height;
    l.notice_y = bottom - 26;
    l.filter_line = {left, bottom - 50, inner - 100, 18};
    l.name_line = {left, bottom - 72, inner - 100, 18};
    l.open_button = {left + inner - 90, bottom - 74, 90, 20};
    l.cancel_button = {left + inner - 90, bottom - 50, 90, 20};
    const int list_top = l.box.y + 46;
    const int list_height = std::max(bottom - 80 - list_top, kChooserRowHeight + 4);
    l.list_rows = std::max((list_height - 4) / kChooserRowHeight, 1);
    // The height is cut back to whole rows plus a 2-pixel border above and below, so no row is
    // drawn in part.
    l.list = {left, list_top, inner, l.list_rows * kChooserRowHeight + 4};
    return l;
}

ChooserHit hit_file_chooser(const ChooserLayout& layout, const FileChooser& chooser, int x, int y) {
    ChooserHit hit;
    if (layout.open_button.contains(x, y)) hit.part = ChooserPart::kOpen;
    if (layout.cancel_button.contains(x, y)) hit.part = ChooserPart::kCancel;
    if (layout.filter_line.contains(x, y)) hit.part = ChooserPart::kFilter;
    const int row = (y - layout.list.y - 2) / kChooserRowHeight;
    // Division truncates toward zero, so a y just above the first row would also give row 0; the
    // test on y rules that out. The test on row excludes the border below the last one.
    if (layout.list.contains(x, y) && y >= layout.list.y + 2 && row < layout.list_rows) {
        const int index = chooser.top() + row;
        if (index < int(chooser.entries().size())) {
            hit.part = ChooserPart::kEntry;
            hit.entry = index;
        }
    }
    return hit;
}

void draw_file_chooser(const FileChooser& chooser, const ChooserLayout& layout,
                       WindowImage& image) {
    fill_rect(image, layout.box, kBoxBackground);
    outline_rect(image, layout.box, kBoxOutline);
    const int left = layout.box.x + kMargin;
    const int columns = (layout.box.width - 2 * kMargin) / kGlyphWidth;
    draw_label(image, left, layout.box.y + 6, "Open an object file");
    draw_label(image, left, layout.folder_y,
               "Look in: " + fit_text(chooser.folder().string(), columns - 9, true));
    draw_entries(chooser, layout, image);

    // The filter line is as wide as the name line, so one column count serves both. The 11 and 12
    // taken off are the lengths of the captions before the text.
    const int field_columns = layout.name_line.width / kGlyphWidth;
    draw_label(image, left, layout.name_line.y,
               "File name: " + fit_text(chooser.name() + "_", field_columns - 11, true));
    const auto filters = chooser.filters();
    // With no filters, or an index past their end, the label is left empty.
    const std::string filter =
        chooser.filter_index() < filters.size() ? filters[chooser.filter_index()].label : "";
    draw_label(image, left, layout.filter_line.y,
               "Type (Tab): " + fit_text(filter, field_columns - 12, false));
    draw_label(image, left, layout.notice_y, fit_text(chooser.notice(), columns, false));
    draw_box_button(image, layout.open_button, "Open");
    draw_box_button(image, layout.cancel_button, "Cancel");
}
