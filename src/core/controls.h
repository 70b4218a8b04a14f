#pragma once
// The control panel's state: every option of the program is the state of one of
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
    kSetTexColour,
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

// RenderMode: the states of "dr. model", in the order of the mode names.
enum RenderMode : int {
    kModeShadow,          // shadow and spot light
    kModeFlat,            // flat shading
    kModeGouraud,         // Gouraud shading
    kModeEnvironment,     // spherical environment mapping
    kModeBump,            // bump mapping
    kModeTexture,         // texture mapping
    kModeGouraudTexture,  // Gouraud shading and texture mapping
    kModeDoubleTexture,   // double texture mapping
    kModeBumpTexture,     // bump and texture mapping
    kModeShadedLine,      // Gouraud-shaded lines
    kModeFlatFloat,       // flat shading with float depths
    kModeEnvironmentLine, // environment-textured lines
    kModeTexturedLine,    // textured lines
    kModeGreenLine,       // plain lines without depth
    kModeNodes,           // the vertices as nodes
    kModePhong,           // Phong shading
    kModePhongTexture,    // filtered texture with Phong shading
    kModeGlass,           // glass
    kModeGlassTexture,    // glass with texture
    kModeWeighted,        // weighted transparency
    kModeDepthPeeling,    // depth peeling
};
static_assert(kModeDepthPeeling + 1 == kRenderModeCount);

// The states of the buttons read as options, named by the texts they show.
// "mot. blur", "set t.area", "b.der.edit" and "NextM edit" show "on  " first.
inline constexpr uint8_t kOn = 0;
inline constexpr uint8_t kOff = 1;
inline constexpr uint8_t kRotaryY = 0, kRotaryX = 1, kRotaryZ = 2, kRotaryCustom = 3;
inline constexpr uint8_t kStopped = 0, kRunning = 1; // "run / stop"
// "cur object"
inline constexpr uint8_t kCurObjectFile = 0, kCurObjectHeart = 1, kCurObjectTetrahedron = 2;
inline constexpr uint8_t kEditMeshOff = 0;                                       // "edit mesh."
inline constexpr uint8_t kTexColourWhite = 0;                                    // "set t. col"
inline constexpr uint8_t kTextureStripes = 0, kTextureXor = 1, kTextureNone = 2; // "texture"
inline constexpr uint8_t kBezierOff = 0;                                         // "bezier sr."
inline constexpr uint8_t kSpeedIdle = 0;                                         // "speed"
inline constexpr uint8_t kLongPipeOff = 0, kLongPipeEdit = 1, kLongPipeCalc = 2; // "Long pipe"
inline constexpr uint8_t kDrawNormalsTriangles = 1;             // "Draw norm." on "tri."
inline constexpr uint8_t kWholeObject = 0, kPositiveOnly = 1;   // "t&d wh|pos"
inline constexpr uint8_t kNormalCareOff = 0, kNormalCareOn = 1; // "Norm. care"
inline constexpr uint8_t kDrawNormalsVertices = 2;              // "Draw norm." on "vert"
// "edit mesh." on "vert", "face" and "edge"
inline constexpr uint8_t kEditMeshVertex = 1, kEditMeshFace = 2, kEditMeshEdge = 3;

// Windows-style virtual-key codes of the keys the panel and the program read.
inline constexpr uint32_t kVkTab = 0x09;
inline constexpr uint32_t kVkReturn = 0x0D;
inline constexpr uint32_t kVkEscape = 0x1B;
inline constexpr uint32_t kVkSpace = 0x20;
inline constexpr uint32_t kVkHome = 0x24;
inline constexpr uint32_t kVkUp = 0x26;
inline constexpr uint32_t kVkAdd = 0x6B;      // numeric keypad +
inline constexpr uint32_t kVkSubtract = 0x6D; // numeric keypad -
inline constexpr uint32_t kVkF1 = 0x70;       // F1..F12 are 0x70..0x7B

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
    // True while a button that shows "on  " first is on.
    bool is_on(ButtonId id) const { return state(id) == kOn; }
    // The render mode is the state of "dr. model".
    int render_mode() const { return state(kDrawModel); }
};
