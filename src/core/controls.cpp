/*
 * Fills the panel's button table from constant rows when a Panel is constructed. A row gives the
 * caption, the states, their texts and the keys, while the id and the rectangle are computed from
 * the row's position. Inserting or moving a row therefore shifts the ids and places of the buttons
 * after it, and code that names buttons by id has to move with them.
 */
#include "core/controls.h"

#include <cstring>

namespace {

constexpr int16_t kKeyTab = int16_t(kVkTab);
constexpr int16_t kKeySpace = int16_t(kVkSpace);
constexpr int16_t kKeyAdd = int16_t(kVkAdd);
constexpr int16_t kKeySubtract = int16_t(kVkSubtract);
// n counts from 1, so key_f(12) is kVkF1 + 11.
constexpr int16_t key_f(int n) {
    return int16_t(kVkF1 + uint32_t(n - 1));
}

// Texts are padded to four characters, which with the NUL fill the five bytes of a row.
constexpr char kRotaryTexts[][5] = {"y   ", "x   ", "z   ", "cust"};
// The two orders differ in what state 0 means: "on" here, "off" in kOffOn. Buttons that use kOnOff
// start at state 1 and so start off.
constexpr char kOnOff[][5] = {"on  ", "off "};
constexpr char kOffOn[][5] = {"off ", "on  "};
constexpr char kTexMappingTexts[][5] = {"p.xy", "p.xz", "p.yz", "sph."};
constexpr char kBumpsTexts[][5] = {"rand", "tex "};
constexpr char kTextureTexts[][5] = {"str.", "xor ", "none"};
constexpr char kRunStopTexts[][5] = {"stop", "run "};
constexpr char kCurObjectTexts[][5] = {"file", "hrt ", "tetr"};
constexpr char kEditMeshTexts[][5] = {"off ", "vert", "face", "edge"};
constexpr char kTexColourTexts[][5] = {"whit", "blck"};
constexpr char kOneToFour[][5] = {"1   ", "2   ", "3   ", "4   "};
constexpr char kBezierTexts[][5] = {"off ", "pot ", "cup ", "spoo"};
constexpr char kToleranceTexts[][5] = {"1   ", "2   ", "3   ", "4   ", "5   ", "6   ", "7   "};
constexpr char kWholePosTexts[][5] = {"whol", "posi"};
constexpr char kSpeedTexts[][5] = {"idle", "full"};
constexpr char kLongPipeTexts[][5] = {"off ", "edit", "calc"};
// The state is an index and not the number shown: "Lp segs cn" starts at state 2, which is the
// text 8.
constexpr char kSegmentTexts[][5] = {" 2  ", " 4  ", " 8  ", " 11 "};
constexpr char kBezBsplTexts[][5] = {"Bezr", "Bspl"};
constexpr char kDrawNormTexts[][5] = {"off ", "tri.", "vert"};

// One row of the table. option_texts is null for a button without state texts; as a pointer it
// loses the array's length, so state_count must be kept in step with the array by hand. A count of
// 255 is the most its type holds. A key may stand in several rows: 'I' is in three and 'F' in two,
// so a key alone does not identify a button.
struct ButtonInit {
    const char* label;
    uint8_t state_count;
    const char (*option_texts)[5];
    uint8_t initial_state;
    int16_t key;
    int16_t second_key;
};

// Table order is id order; the rectangle follows from the position (three
// columns of twelve rows).
constexpr ButtonInit kButtonInits[kButtonCount] = {
    {"rotary", 4, kRotaryTexts, 0, key_f(12), 0},
    {"mot. blur", 2, kOnOff, 1, key_f(1), 0},
    {"zoom in", 2, nullptr, 0, key_f(3), kKeyAdd},
    {"zoom out", 2, nullptr, 0, key_f(4), kKeySubtract},
    {"tex. mapp.", 4, kTexMappingTexts, 0, key_f(5), 0},
    {"ran. light", 2, nullptr, 0, kKeyTab, 0},
    {"dr. model", kRenderModeCount, nullptr, 19, kKeySpace, 0},
    {"bumps", 2, kBumpsTexts, 0, key_f(6), 0},
    {"texture", 3, kTextureTexts, 0, key_f(7), 0},
    {"save obj.", 2, nullptr, 0, key_f(8), 0},
    {"run / stop", 2, kRunStopTexts, 1, key_f(11), 0},
    {"", 2, nullptr, 0, key_f(9), 0},
    {"do displ.", 2, nullptr, 0, 'D', 0},
    {"do triang.", 2, nullptr, 0, 'T', 0},
    {"cur object", 3, kCurObjectTexts, 0, key_f(2), 0},
    {"rand. shd.", 255, nullptr, 0, 'U', 0},
    {"edit mesh.", 4, kEditMeshTexts, 0, 'V', 0},
    {"set t.area", 2, kOnOff, 1, 'W', 0},
    {"set t. col", 2, kTexColourTexts, 0, 'C', 0},
    {"dsp factor", 4, kOneToFour, 0, 'F', 0},
    {"bezier sr.", 4, kBezierTexts, 0, 'B', 0},
    {"set ap tol", 7, kToleranceTexts, 1, 'A', 0},
    {"b.der.edit", 2, kOnOff, 1, 'E', 0},
    {"t&d wh|pos", 2, kWholePosTexts, 0, 'F', 0},
    {"speed", 2, kSpeedTexts, 0, 'S', 0},
    {"rm unu ver", 2, nullptr, 0, 'H', 0},
    {"Long pipe", 3, kLongPipeTexts, 0, 'P', 0},
    {"Lp segs cn", 4, kSegmentTexts, 2, 'I', 0},
    {"Lp Bez/Bsp", 2, kBezBsplTexts, 0, 'I', 0},
    {"Lp quality", 4, kOneToFour, 0, 'I', 0},
    {"NextM edit", 2, kOnOff, 1, 0x16, 0},
    {"Rm red ver", 255, nullptr, 0, 'Q', 0},
    {"Draw norm.", 3, kDrawNormTexts, 0, 'O', 0},
    {"Norm. care", 2, kOffOn, 0, 'R', 0},
};

constexpr int16_t kColumnLeft[3] = {2, 130, 258};
constexpr int16_t kColumnRight[3] = {85, 212, 340};
// Three columns of twelve rows have room for 36 buttons; a 37th would index past the column
// arrays.
constexpr int kRowsPerColumn = 12;

} // namespace

Panel::Panel() {
    for (int i = 0; i < kButtonCount; ++i) {
        const ButtonInit& init = kButtonInits[i];
        ControlButton& b = button_table[size_t(i)];
        // "cur object" has i = 14, which gives column 1 and row 2: x from 130 to 212, y from 42 to
        // 60, and id 15.
        const int column = i / kRowsPerColumn;
        const int row = i % kRowsPerColumn;
        b.highlight = 0;
        b.x1 = kColumnLeft[column];
        b.x2 = kColumnRight[column];
        b.y1 = int16_t(2 + 20 * row);
        b.y2 = int16_t(20 + 20 * row);
        // Blanks go in first and the caption is copied without its NUL, so a short one is padded
        // to ten characters. A caption must not be longer than ten, because the byte after them
        // holds the NUL.
        std::memset(b.label, ' ', 10);
        std::memcpy(b.label, init.label, std::strlen(init.label));
        b.label[10] = '\0';
        b.state_count = init.state_count;
        b.state = init.initial_state;
        b.option_texts = init.option_texts;
        // Ids start at 1 and table positions at 0, so the button with id n is button_table[n - 1].
        b.id = int16_t(i + 1);
        b.key = init.key;
        b.second_key = init.second_key;
    }
}
