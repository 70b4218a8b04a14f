/*
 * Shifts the texture in place, rows first and columns second, each axis skipped on its own when
 * its distance is zero or too large. texture_version rises even when neither axis moves.
 */
#include "texture/texture_shift.h"

#include <cstring>

namespace {

size_t magnitude(int d) {
    // Widening before the negation keeps the most negative int representable.
    return d < 0 ? size_t(-int64_t(d)) : size_t(d);
}

void shift_rows(uint32_t* texels, int dy) {
    const size_t n = magnitude(dy);
    // Without the upper limit the unsigned subtraction below would wrap for n above 512.
    if (n == 0 || n >= size_t(kMapSize)) return;
    const size_t offset = n * kMapSize;
    const size_t moved = size_t(kMapEntries) - offset;
    // memmove copies as if through a buffer, the same as copying in the order
    // that never reads an overwritten texel
    if (dy > 0)
        std::memmove(texels, texels + offset, moved * sizeof *texels);
    else
        std::memmove(texels + offset, texels, moved * sizeof *texels);
}

void shift_columns(uint32_t* texels, int dx) {
    const size_t n = magnitude(dx);
    if (n == 0 || n >= size_t(kMapSize)) return;
    const size_t moved = size_t(kMapSize) - n;
    // Rows are copied one at a time so that no texel crosses into the neighbouring row.
    for (size_t t = 0; t < size_t(kMapSize); ++t) {
        uint32_t* row = texels + t * kMapSize;
        if (dx > 0)
            std::memmove(row, row + n, moved * sizeof *row);
        else
            std::memmove(row + n, row, moved * sizeof *row);
    }
}

} // namespace

void shift_texture(Scene& scene, int dx, int dy) {
    if (!scene_has_maps(scene)) return;
    shift_rows(scene.texture_image.data(), dy);
    shift_columns(scene.texture_image.data(), dx);
    ++scene.texture_version;
}
