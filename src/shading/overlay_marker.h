#pragma once
// The 6 x 6 yellow markers drawn over the finished frame at the points the
// mouse can grab, and pick_buffer, which tells which marker covers a pixel.

#include <cstdint>

#include "core/scene.h"

inline constexpr uint32_t kMarkerColour = 0xFFFF00;
inline constexpr int kMarkerMargin = 4;     // vertex and face markers
inline constexpr int kWideMarkerMargin = 5; // edge, control-point and handle markers

// True when a marker at the rounded view position (x, y) is drawn:
// margin < x < render_width - 4 and margin < y < render_height - 4, so the
// marker's pixels x - 3 .. x + 2, y - 3 .. y + 2 stay inside the view.
bool marker_in_view(const Scene& scene, int x, int y, int margin);

// Paints the marker's 36 pixels yellow in frame_buffer. The caller has checked
// marker_in_view.
void paint_marker(Scene& scene, int x, int y);

// paint_marker, and pick_id into the same 36 pixels of pick_buffer.
void draw_pick_marker(Scene& scene, int x, int y, uint32_t pick_id);

// Sets the render_width x render_height words of pick_buffer to 0.
void clear_pick_buffer(Scene& scene);

// A view position rounded to the nearest pixel (ties to even), saturated to
// the i16 range as the packed points are.
struct MarkerPoint {
    int x, y;
};
MarkerPoint round_view_point(float x, float y);

// (a + b + c) / 3 in single precision: where a face's marker and normal start.
Vec3 face_centroid(Vec3 a, Vec3 b, Vec3 c);

// Calls visit(f, centroid) for each face f in order whose three vertices lie
// below vertex_count, with the face_centroid of their view_vertices.
template <typename Visit> void for_each_face_centroid(const Scene& scene, Visit&& visit) {
    const Vec3* view = scene.view_vertices.data();
    const uint32_t v = uint32_t(scene.vertex_count);
    for (int32_t f = 0; f < scene.face_count; ++f) {
        const Face& face = scene.faces[size_t(f)];
        if (face.a >= v || face.b >= v || face.c >= v) continue;
        visit(f, face_centroid(view[face.a], view[face.b], view[face.c]));
    }
}
