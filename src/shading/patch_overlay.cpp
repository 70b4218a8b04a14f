/*
 * Draws the 4 x 4 control net of a patch as lines and its control points as pickable markers. Both
 * work from indices into one list of view positions, so patches can share points. An index past
 * the end of that list skips just the segment or marker that uses it.
 */
#include "shading/patch_overlay.h"

#include "raster/draw_primitives.h"
#include "shading/overlay_marker.h"

namespace {

// Unlike the markers, a line needs no room around its ends, so the last column and row are
// allowed; column 0 and row 0 are not.
bool in_net_range(const Scene& scene, MarkerPoint p) {
    return p.x > 0 && p.x <= scene.render_width - 1 && p.y > 0 && p.y <= scene.render_height - 1;
}

void draw_segment(Scene& scene, std::span<const Vec3> view_points, uint16_t from, uint16_t to) {
    // Checked before any read, which also covers an empty list.
    if (from >= view_points.size() || to >= view_points.size()) return;
    const MarkerPoint a = round_view_point(view_points[from].x, view_points[from].y);
    const MarkerPoint b = round_view_point(view_points[to].x, view_points[to].y);
    if (!in_net_range(scene, a) || !in_net_range(scene, b)) return;
    draw_line({scene.frame_buffer.data(), scene.render_width}, a.x, a.y, b.x, b.y, kNetColour);
}

} // namespace

void draw_patch_net(Scene& scene, const std::array<uint16_t, 16>& patch,
                    std::span<const Vec3> view_points) {
    // Stopping at column 2 keeps a row's last point from joining the next row's first: slots 2 and
    // 3 are joined, 3 and 4 are not.
    for (size_t r = 0; r < 4; ++r)
        for (size_t c = 0; c < 3; ++c)
            draw_segment(scene, view_points, patch[4 * r + c], patch[4 * r + c + 1]);
    for (size_t j = 0; j < 12; ++j) draw_segment(scene, view_points, patch[j], patch[j + 4]);
}

void draw_patch_points(Scene& scene, std::span<const std::array<uint16_t, 16>> patches,
                       std::span<const Vec3> view_points) {
    for (const std::array<uint16_t, 16>& patch : patches) {
        for (uint16_t k : patch) {
            if (k >= view_points.size()) continue;
            const MarkerPoint p = round_view_point(view_points[k].x, view_points[k].y);
            if (marker_in_view(scene, p.x, p.y, kWideMarkerMargin))
                draw_pick_marker(scene, p.x, p.y, uint32_t(k) + 1);
        }
    }
}
