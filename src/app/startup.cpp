#include "app/startup.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "app/app.h"
#include "io/file_io.h"
#include "pipeline/simd.h"

namespace {

constexpr FileFilter kObjectFilters[] = {
    {"3ds objects (*.3ds)", "*.3ds"},
    {"asc objects (*.asc)", "*.asc"},
    {"All files (*.*)", "*.*"},
};

void set_drag_limits(App& app) {
    const Scene& s = app.scene;
    InputState& in = app.input;
    in.drag_lower[0] = 6;
    in.drag_lower[1] = 6;
    in.drag_upper[0] = s.render_width - 6;
    in.drag_upper[1] = s.render_height - 6;
    in.tex_area_corner_b[0] = float(s.render_width - 7);
    in.tex_area_corner_b[1] = float(s.render_height - 7);
}

// Scales all four lanes by the approximate reciprocal square root of their
// squared length.
void normalize_four_lanes(Vec4& v) {
    const float length_squared =
        v.v[0] * v.v[0] + v.v[1] * v.v[1] + v.v[2] * v.v[2] + v.v[3] * v.v[3];
    const float scale = rsqrt_fast(length_squared);
    for (float& lane : v.v) lane *= scale;
}

// Reads the chosen file's bytes and kind: 0 when it starts with "MM", else 1.
bool read_object_file(App& app, const std::string& path) {
    Scene& s = app.scene;
    if (!read_whole_file(path, s.object_file_data)) return false;
    const auto& data = s.object_file_data;
    s.object_file_kind = data.size() >= 2 && data[0] == 0x4D && data[1] == 0x4D ? 0 : 1;
    return true;
}

// Counts, allocates and reads the object from object_file_data by its kind.
bool read_object(App& app) {
    Scene& s = app.scene;
    // FIXME: count_3ds_object / count_asc_object set vertex_count and
    // face_count here, and read_3ds_object / read_asc_object fill the arrays
    // after the allocation; until they exist the object is empty.
    s.vertex_count = 0;
    s.face_count = 0;
    return allocate_scene_arrays(s, false);
}

} // namespace

std::optional<std::string> choose_object_file(App& app) {
    return app.platform->choose_open_file(kObjectFilters);
}

StartupResult start_up(App& app, const StartupOptions& options) {
    Scene& s = app.scene;
    Platform& platform = *app.platform;

    // sizes and limits from the screen
    int width = 0, height = 0;
    platform.screen_size(width, height);
    set_screen_size(s, width, height);
    set_drag_limits(app);
    s.raster_threads = options.raster_threads;

    if (!allocate_pixel_buffers(s)) return StartupResult::kFailed;
    if (!platform.create_window(kWindowTitle, s.screen_width, s.screen_height + kStripHeight)) {
        std::fprintf(stderr, "lumenora: cannot create the window\n");
        return StartupResult::kFailed;
    }
    // FIXME: the Bezier patch tables turn 0-based and the long pipe gets its
    // control points for the initial "Lp segs cn" state here.

    s.zoom_scale = std::floor(float(s.render_height / 2));
    std::fill_n(s.panel_bitmap.data(), kPanelWidth * kPanelHeight, 0u);
    normalize_four_lanes(s.shadow_light_direction);
    s.rand_seed = options.seed ? *options.seed : uint16_t(platform.cycle_counter());

    const std::optional<std::string> path =
        options.object_file ? options.object_file : choose_object_file(app);
    if (!path) return StartupResult::kCancelled;
    if (!read_object_file(app, *path)) {
        platform.message_box(kObjectReadError, false);
        return StartupResult::kFailed;
    }
    if (!read_object(app)) return StartupResult::kFailed;

    // FIXME: prepare_object with the edge list, normalize_light_sources,
    // build_env_map, build_shade_map, build_bump_map and fill_texture_stripes
    // run here, in this order, as their code lands.
    for (PhongLight& light : s.phong_lights) normalize_four_lanes(light.direction);
    // FIXME: draw_panel runs here.
    return StartupResult::kRun;
}

void shut_down(App& app) {
    release_scene_arrays(app.scene, false);
}
