/*
 * Draws the pipe's curve, control polygon and point markers into the frame buffer, and the marker
 * ids into the pick buffer. Control points are first mapped to view positions, and the curve is
 * evaluated from those, so its points are already in pixels. A drag shifts only the view point,
 * which moves the curve, polygon and marker together while the model stays unchanged. Markers are
 * drawn last and so cover the rest.
 */
#include "geometry/pipe_editor.h"

#include <algorithm>
#include <cmath>

#include "core/vector_ops.h"
#include "geometry/pipe_curve.h"
#include "raster/draw_primitives.h"

namespace {

constexpr uint32_t kCurveColour = 0xFFFFFF;
constexpr uint32_t kPolygonColour = 0x00FF00;
constexpr uint32_t kPointColour = 0xFFFF00;
// A marker reaches 3 pixels left and up and 2 right and down, so this margin keeps its whole
// square inside the buffers without a test per pixel.
constexpr int kMarkerMargin = 4;

void build_view_matrix(Scene& s) {
    build_rotation_matrix(s.angle_x, s.angle_y, s.angle_z, s.angle_step, s.rotation_matrix);
    // The scaling is applied to a copy, so rotation_matrix stays a pure rotation.
    std::copy(&s.rotation_matrix[0][0], &s.rotation_matrix[0][0] + 9, &s.view_matrix[0][0]);
    scale_matrix(s.view_matrix, s.zoom_scale);
}

void map_control_points(Scene& s, const PipeDrag& drag) {
    PipeState& pipe = s.pipe;
    const std::span<Vec3> model = pipe_control_points(pipe);
    const std::span<Vec3> view = pipe_view_points(pipe);
    transform_points(model.data(), view.data(), model.size(), s.view_matrix);
    for (Vec3& p : view) {
        // The centre and the drag are in pixels, so they are added after the matrix has applied
        // the zoom.
        p.x += float(s.view_center[0]);
        p.y += float(s.view_center[1]);
    }
    if (drag.index >= 0 && size_t(drag.index) < view.size()) {
        view[size_t(drag.index)].x += float(drag.dx);
        view[size_t(drag.index)].y += float(drag.dy);
    }
}

bool in_view(const Scene& s, int x, int y, int margin) {
    return x >= margin && x < s.render_width - margin && y >= margin &&
           y < s.render_height - margin;
}

// Clamping first keeps a far-off coordinate within the range of int, where the conversion is
// defined.
int rounded(float v) {
    return int(std::lrint(std::clamp(v, -1.0e6f, 1.0e6f)));
}

void plot_curve(Scene& s, const Vec3* curve, int32_t count) {
    const float w = float(s.render_width), h = float(s.render_height);
    for (int32_t i = 0; i < count; ++i) {
        const Vec3& p = curve[i];
        // The test is made on the floats, before the conversion to an index; a point at x = 12.7
        // then lands in column 12.
        if (p.x >= 0.0f && p.x < w && p.y >= 0.0f && p.y < h)
            s.frame_buffer[size_t(p.y) * size_t(s.render_width) + size_t(p.x)] = kCurveColour;
    }
}

void draw_control_polygon(Scene& s, std::span<const Vec3> view) {
    const Bitmap32 frame = {s.frame_buffer.data(), s.render_width};
    for (size_t i = 0; i + 1 < view.size(); ++i) {
        const int xa = rounded(view[i].x), ya = rounded(view[i].y);
        const int xb = rounded(view[i + 1].x), yb = rounded(view[i + 1].y);
        // A line with either end outside the view is left out whole, not clipped.
        if (in_view(s, xa, ya, 0) && in_view(s, xb, yb, 0))
            draw_line(frame, xa, ya, xb, yb, kPolygonColour);
    }
}

void draw_control_markers(Scene& s, std::span<const Vec3> view) {
    const size_t pixels = size_t(s.render_width) * size_t(s.render_height);
    // Ids from the last frame must go, or a press could pick a marker that has since moved.
    std::fill_n(s.pick_buffer.data(), pixels, 0u);
    for (size_t i = 0; i < view.size(); ++i) {
        const int x = rounded(view[i].x), y = rounded(view[i].y);
        if (!in_view(s, x, y, kMarkerMargin)) continue;
        for (int py = y - 3; py <= y + 2; ++py) {
            for (int px = x - 3; px <= x + 2; ++px) {
                const size_t at = size_t(py) * size_t(s.render_width) + size_t(px);
                s.frame_buffer[at] = kPointColour;
                // Ids count from 1 because 0 means no marker. Where markers overlap, the later
                // point overwrites both colour and id, so the one seen is the one picked.
                s.pick_buffer[at] = uint32_t(i + 1);
            }
        }
    }
}

} // namespace

void draw_pipe_editor(Scene& scene, PipeCurveKind kind, const PipeDrag& drag) {
    const size_t pixels = size_t(scene.render_width) * size_t(scene.render_height);
    PipeState& pipe = scene.pipe;
    const int32_t count = pipe_curve_point_count(kind, pipe.pipe_segment_count, pipe.pipe_samples);
    // Returns before any state changes if a buffer is too small for the view or the curve.
    if (scene.frame_buffer.capacity() < pixels || scene.pick_buffer.capacity() < pixels ||
        scene.pipe_curve_buffer.capacity() < size_t(count))
        return;
    build_view_matrix(scene);
    map_control_points(scene, drag);
    Vec3* curve = scene.pipe_curve_buffer.data();
    pipe.curve_point_count = evaluate_pipe_curve(pipe.pipe_samples, pipe.pipe_segment_count,
                                                 pipe_view_points(pipe), curve, kind);
    // Sample count and kind are recorded with the curve, so they describe what the buffer holds
    // even after the settings change.
    pipe.curve_samples = pipe.pipe_samples;
    pipe.curve_kind = kind;
    std::fill_n(scene.frame_buffer.data(), pixels, 0u);
    plot_curve(scene, curve, pipe.curve_point_count);
    draw_control_polygon(scene, pipe_view_points(pipe));
    draw_control_markers(scene, pipe_view_points(pipe));
}
