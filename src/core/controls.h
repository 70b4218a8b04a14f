#pragma once
// The control panel's state: every option of the system is the state of one of
// its 34 buttons, read where it matters. Drawing and input live in src/app.

#include <array>
#include <cstddef>
#include <cstdint>

// Button ids, 1..34 in table order.
enum ButtonId : int {
    kRotary = 1,
    kMotionBlur,
    kZoomIn,
    kZoomOut,
    kTexMapping,
    kRandomLight,
    kDrawModel,
    kBumps,
    kTexture,
    kSaveObject,
    kRunStop,
    kBlankButton,
    kDoDisplacement,
    kDoTriangulation,
    kCurObject,
    kRandomShadow,
    kEditMesh,
    kSetTexArea,
    kSetTexColor,
    kDisplacementFactor,
    kBezierSurface,
    kApproxTolerance,
    kBezierEdit,
    kTriDispWholePos,
    kSpeed,
    kRemoveUnused,
    kLongPipe,
    kPipeSegments,
    kPipeBezierBspline,
    kPipeQuality,
    kNextMergeEdit,
    kRemoveRedundant,
    kDrawNormals,
    kNormalCare,
};

inline constexpr int kButtonCount = 34;
inline constexpr int kRenderModeCount = 21;

// One record of button_table.
struct ControlButton {
    int16_t highlight;      // 1 while a mouse press on it waits for its release
    int16_t x1, y1, x2, y2; // panel pixels: x1 <= x < x2, y1 <= y < y2
    char label[11];         // ten characters padded with spaces, then NUL
    uint8_t state_count;
    uint8_t state;
    const char (*option_texts)[5]; // state_count items of four characters, or nullptr
    int16_t id;                    // 1..34
    int16_t key;                   // virtual-key code
    int16_t second_key;            // another virtual-key code, or 0
};

struct Panel {
    std::array<ControlButton, kButtonCount> button_table;
    int command_id = 0;

    Panel(); // the 34 records with their initial states

    ControlButton& button(ButtonId id) { return button_table[size_t(id) - 1]; }
    const ControlButton& button(ButtonId id) const { return button_table[size_t(id) - 1]; }
    uint8_t state(ButtonId id) const { return button(id).state; }
    // RenderMode is the state of "dr. model".
    int render_mode() const { return state(kDrawModel); }
};
