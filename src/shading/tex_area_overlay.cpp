/*
 * Draws the texture-area overlay into the frame buffer and keeps a bit mask of the pixels its
 * handles cover. Each drawing clears the mask before marking both handles, and handle_marked reads
 * it back through the same bit numbering.
 */
#include "shading/tex_area_overlay.h"

#include <algorithm>

#include "raster/draw_primitives.h"
#include "shading/overlay_marker.h"

namespace {

// The number of the handle's bit for pixel p, counted from bit 0 of byte 0.
size_t handle_bit(size_t p, int handle) {
    // For p = 7 and handle 2 this is 8 + 6 + 2 = 16, bit 0 of byte 2.
    return 8 * (p / 4) + 2 * (p % 4) + size_t(handle);
}

void mark_handle(Scene& scene, MarkerPoint at, int handle) {
    // This test must come first: it keeps at.x - 3 and at.y - 3 from going negative before the
    // casts to size_t.
    if (!marker_in_view(scene, at.x, at.y, kWideMarkerMargin)) return;
    paint_marker(scene, at.x, at.y);
    for (int y = at.y - 3; y < at.y + 3; ++y) {
        for (int x = at.x - 3; x < at.x + 3; ++x) {
            const size_t bit =
                handle_bit(size_t(y) * size_t(scene.render_width) + size_t(x), handle);
            scene.handle_mask[bit / 8] = uint8_t(scene.handle_mask[bit / 8] | (1u << (bit % 8)));
        }
    }
}

bool inside_view(const Scene& scene, MarkerPoint p) {
    return p.x >= 0 && p.x < scene.render_width && p.y >= 0 && p.y < scene.render_height;
}

} // namespace

bool handle_marked(const Scene& scene, size_t p, int handle) {
    const size_t bit = handle_bit(p, handle);
    // A byte beyond the mask counts as unmarked, and the size test precedes the read.
    return bit / 8 < scene.handle_mask.capacity() && (scene.handle_mask[bit / 8] >> (bit % 8)) & 1;
}

void draw_tex_area(Scene& scene, TexAreaCorners corners) {
    const size_t pixels = size_t(scene.render_width) * size_t(scene.render_height);
    std::fill_n(scene.handle_mask.data(), pixels / 4, uint8_t(0));
    const MarkerPoint a = round_view_point(corners.a[0], corners.a[1]);
    const MarkerPoint b = round_view_point(corners.b[0], corners.b[1]);
    if (inside_view(scene, a) && inside_view(scene, b))
        draw_rect_outline({scene.frame_buffer.data(), scene.render_width}, a.x, a.y, b.x, b.y,
                          kTexAreaColour);
    mark_handle(scene, a, kTexAreaHandleA);
    mark_handle(scene, b, kTexAreaHandleB);
}
