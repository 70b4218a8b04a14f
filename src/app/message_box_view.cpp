/*
 * Turns a message text into pixel positions, paints the box from them and decides which messages
 * end it. Drawing and the press test both read the same MessageBoxLayout, so the button reacts
 * exactly where it is painted. A layout fits one window size and one text, and must be computed
 * again when either changes.
 */
#include "app/message_box_view.h"

#include <algorithm>

namespace {

constexpr int kMaxBoxWidth = 480;
constexpr int kMinBoxWidth = 200;
constexpr int kMargin = 12;
constexpr int kButtonWidth = 80;
constexpr int kButtonHeight = 20;
// title row, a gap, the lines, a gap, the button, all inside the margins
constexpr int kTitleGap = 10;
constexpr int kButtonGap = 12;

// The words of `text` in lines of at most `columns` characters.
std::vector<std::string> wrap_text(const std::string& text, int columns) {
    // Needs columns of at least 1: with 0 the loop that cuts long words would erase nothing and
    // never end.
    std::vector<std::string> lines;
    std::string line;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(' ', start);
        if (end == std::string::npos) end = text.size();
        std::string word = text.substr(start, end - start);
        start = end + 1;
        // Neighbouring spaces give empty words; skipping them shrinks each run of spaces to a
        // single one.
        if (word.empty()) continue;
        // The 1 is the joining space: in 10 columns "hello" and "you" take 5 + 1 + 3 = 9 and share
        // a line, while "hello" and "world" would take 11.
        if (!line.empty() && line.size() + 1 + word.size() > size_t(columns)) {
            lines.push_back(line);
            line.clear();
        }
        // The line is empty whenever this loop runs, because a word this long has just pushed it
        // out, so the pieces stay in order. The rest of the word begins the next line.
        for (; word.size() > size_t(columns); word.erase(0, size_t(columns)))
            lines.push_back(word.substr(0, size_t(columns)));
        line += (line.empty() ? "" : " ") + word;
    }
    // An empty or blank text still gives one empty line, so the result is never empty.
    if (!line.empty() || lines.empty()) lines.push_back(line);
    return lines;
}

int fixed_height() {
    return 2 * kMargin + kGlyphHeight + kTitleGap + kButtonGap + kButtonHeight;
}

} // namespace

const char* message_box_title(bool error_icon) {
    return error_icon ? "Error" : "Information";
}

MessageBoxLayout layout_message_box(int window_width, int window_height, const std::string& text) {
    MessageBoxLayout l;
    // The lower limit keeps widest from falling below kMinBoxWidth, as the bounds of std::clamp
    // below require. A window 640 wide gives min(480, 620) = 480, hence (480 - 24) / 8 = 57
    // columns.
    const int widest = std::max(std::min(kMaxBoxWidth, window_width - 20), kMinBoxWidth);
    const int columns = std::max((widest - 2 * kMargin) / kGlyphWidth, 1);
    l.lines = wrap_text(text, columns);
    // The fixed parts take 24 + 16 + 10 + 12 + 20 = 82 pixels, so a window 480 high has room for
    // (480 - 20 - 82) / 16 = 23 lines.
    const int room = std::max((window_height - 20 - fixed_height()) / kGlyphHeight, 1);
    if (int(l.lines.size()) > room) {
        l.lines.resize(size_t(room));
        // The dots are added first, then fit_text shortens the line if they made it too long; it
        // ends in "..." either way.
        l.lines.back() = fit_text(l.lines.back() + "...", columns, false);
    }
    size_t longest = std::string(message_box_title(true)).size();
    for (const std::string& line : l.lines) longest = std::max(longest, line.size());
    const int width = std::clamp(int(longest) * kGlyphWidth + 2 * kMargin, kMinBoxWidth, widest);
    const int height = fixed_height() + int(l.lines.size()) * kGlyphHeight;
    l.box = {(window_width - width) / 2, (window_height - height) / 2, width, height};
    l.title_y = l.box.y + kMargin;
    l.text_x = l.box.x + kMargin;
    l.text_y = l.title_y + kGlyphHeight + kTitleGap;
    l.ok_button = {l.box.x + (width - kButtonWidth) / 2, l.box.y + height - kMargin - kButtonHeight,
                   kButtonWidth, kButtonHeight};
    return l;
}

void draw_message_box(const MessageBoxLayout& layout, bool error_icon, WindowImage& image) {
    fill_rect(image, layout.box, kBoxBackground);
    outline_rect(image, layout.box, kBoxOutline);
    draw_label(image, layout.text_x, layout.title_y, message_box_title(error_icon));
    for (size_t i = 0; i < layout.lines.size(); ++i)
        draw_label(image, layout.text_x, layout.text_y + int(i) * kGlyphHeight, layout.lines[i]);
    draw_box_button(image, layout.ok_button, "OK");
}

bool closes_message_box(const MessageBoxLayout& layout, const WindowMessage& message) {
    switch (message.kind) {
    case MessageKind::kKeyDown:
        return message.key == kVkReturn || message.key == kVkEscape;
    case MessageKind::kLeftDown:
        return layout.ok_button.contains(mouse_x(message.position), mouse_y(message.position));
    case MessageKind::kDestroy:
    case MessageKind::kQuit:
        return true;
    default:
        return false;
    }
}
