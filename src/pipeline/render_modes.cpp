/*
 * Builds the table of mode names at compile time: names_fit proves that the names fit, pad_names
 * writes them into rows of equal width, and render_mode_names is a reference to the finished
 * constant, so nothing is copied at run time.
 */
#include "pipeline/render_modes.h"

#include <string_view>

namespace {

struct PaddedNames {
    char names[kRenderModeCount][kModeNameLength + 1];
};

// The position is the mode number, so the order must stay that of kRenderModes. A forgotten last
// entry would still compile, as an empty name padded to blanks.
constexpr std::string_view kModeNames[kRenderModeCount] = {
    "Shadow + spot light",
    "Flat Shading",
    "Gouraud Shading",
    "Spherical Environment Mapping",
    "Bump Mapping",
    "Texture Maping",
    "Gouraud Shading and Texture Mapping",
    "Double Texture Mapping",
    "Bump and Texture Mapping Pararell",
    "Gouraud Shaded Line",
    "Flat Shading with Float zBuffer",
    "Textured Line - Env. Mapping",
    "Textured Line",
    "Simple line without z coord. interp.",
    "Nodes of object",
    "Real Phongs Shading",
    "Tex. with bilinear filtering + Phong",
    "Glass like rendering",
    "Glass + texture mapping rendering",
    "Weighted transparency",
    "Depth peeling transparency",
};

constexpr PaddedNames pad_names() {
    PaddedNames padded{};
    for (int m = 0; m < kRenderModeCount; ++m) {
        const std::string_view name = kModeNames[m];
        // "Flat Shading" has 12 characters: they fill 0 to 11, and spaces fill 12 to 35.
        for (int i = 0; i < kModeNameLength; ++i)
            padded.names[m][i] = size_t(i) < name.size() ? name[size_t(i)] : ' ';
        padded.names[m][kModeNameLength] = '\0';
    }
    return padded;
}

constexpr bool names_fit() {
    for (std::string_view name : kModeNames)
        if (name.size() > size_t(kModeNameLength)) return false;
    return true;
}
static_assert(names_fit(), "every mode name fits the 36 characters of the strip");

constexpr PaddedNames kPadded = pad_names();

} // namespace

const char (&render_mode_names)[kRenderModeCount][kModeNameLength + 1] = kPadded.names;
