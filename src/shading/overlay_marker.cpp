/*
 * Shared base of the overlays: it rounds positions, decides whether a marker fits, and fills the
 * same square in the colour and pick buffers. Painting does no clipping, so the view test has to
 * come first.
 */
#include "shading/overlay_marker.h"

#include <algorithm>

#include "core/raster_types.h"
#include "core/vector_ops.h"

namespace {

constexpr int kMarkerSize = 6;

// Fills columns x - 3 to x + 2, so x = 10 covers 7 to 12; the rows work alike.
template <typename T> void fill_marker(T* pixels, int width, int x, int y, T value) {
    for (int row = y - 3; row < y - 3 + kMarkerSize; ++row)
        std::fill_n(pixels + size_t(row) * size_t(width) + size_t(x - 3), kMarkerSize, value);
}

} // namespace

// The margin moves only the left and top limits; the right and bottom ones stay at 4.
bool marker_in_view(const Scene& scene, int x, int y, int margin) {
    return x > margin && x < scene.render_width - 4 && y > margin && y < scene.render_height - 4;
}

void paint_marker(Scene& scene, int x, int y) {
    fill_marker(scene.frame_buffer.data(), scene.render_width, x, y, kMarkerColour);
}

void draw_pick_marker(Scene& scene, int x, int y, uint32_t pick_id) {
    paint_marker(scene, x, y);
    fill_marker(scene.pick_buffer.data(), scene.render_width, x, y, pick_id);
}

// Needed before a new set of markers, or ids from the previous set would remain.
void clear_pick_buffer(Scene& scene) {
    fill_words(scene.pick_buffer.data(), 0,
               size_t(scene.render_width) * size_t(scene.render_height));
}

MarkerPoint round_view_point(float x, float y) {
    return {round_saturate_i16(x), round_saturate_i16(y)};
}

Vec3 face_centroid(Vec3 a, Vec3 b, Vec3 c) {
    const Vec3 sum = a + b + c;
    return {sum.x / 3.0f, sum.y / 3.0f, sum.z / 3.0f};
}
