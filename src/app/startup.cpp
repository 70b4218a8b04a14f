/*
 * Takes an App from its screen size to a first drawable frame in one fixed sequence: sizes, pixel
 * buffers, window, curve data, object, lights and maps, panel. The stages share the scene, and
 * later ones read what earlier ones stored there. A failed or cancelled stage returns at once and
 * leaves the earlier results in place for the caller to release.
 */
#include "app/startup.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "app/app.h"
#include "app/commands.h"
#include "app/panel.h"
#include "app/window_layout.h"
#include "core/vector_ops.h"
#include "geometry/bezier_object.h"
#include "geometry/pipe_curve.h"
#include "mesh/object_file.h"
#include "mesh/prepare_object.h"
#include "shading/lighting_maps.h"
#include "shading/lights.h"
#include "texture/bump_map.h"
#include "texture/texture_patterns.h"

namespace {

constexpr FileFilter kObjectFilters[] = {
    {"3ds objects (*.3ds)", "*.3ds"},
    {"asc objects (*.asc)", "*.asc"},
    {"All files (*.*)", "*.*"},
    {"mesh files (*.obj;*.ply;*.stl;*.off;*.gltf;*.glb;*.dae)",
     "*.obj;*.ply;*.stl;*.off;*.gltf;*.glb;*.dae"},
};

// Builds the lights, the lighting maps, the bump map and the texture of the
// first frame.
void build_lights_and_maps(App& app) {
    Scene& s = app.scene;
    normalize_light_sources(s);
    normalize_phong_light_directions(s);
    build_env_map(s);
    build_shade_map(s);
    // Built from the button's current state, so the first frame agrees with what the panel shows.
    build_bump_map(s, app.panel.state(kBumps));
    fill_texture_stripes(s);
}

} // namespace

std::optional<std::string> choose_object_file(App& app) {
    return app.platform->choose_open_file(kObjectFilters);
}

void report_not_an_object(App& app, const std::string& path, const std::string& reason) {
    if (!reason.empty()) std::fprintf(stderr, "lumenora: %s: %s\n", path.c_str(), reason.c_str());
    app.platform->message_box(kNotAnObjectMessage, false);
}

StartupResult start_up(App& app, const StartupOptions& options) {
    Scene& s = app.scene;
    Platform& platform = *app.platform;

    // sizes and limits from the screen
    int width = 0, height = 0;
    platform.screen_size(width, height);
    set_screen_size(s, width, height);
    // Reads the render size from the scene, so it has to follow set_screen_size.
    set_drag_limits(app);
    s.raster_threads = options.raster_threads;

    if (!allocate_pixel_buffers(s)) return StartupResult::kFailed;
    // The client area has a strip of kStripHeight rows besides the screen: with a strip of 30, a
    // 1024 x 768 screen needs a 1024 x 798 window.
    if (!platform.create_window(kWindowTitle, s.screen_width, s.screen_height + kStripHeight)) {
        std::fprintf(stderr, "lumenora: cannot create the window\n");
        return StartupResult::kFailed;
    }

    load_bezier_sets(s.bezier);
    generate_pipe_control_points(s.pipe, app.panel.state(kPipeSegments));
    fit_object_to_view(app);
    std::fill_n(s.panel_bitmap.data(), kPanelWidth * kPanelHeight, 0u);
    normalize_fast4(s.shadow_light_direction);
    // The optional is tested and not its value, so a seed of 0 counts as given. Otherwise the
    // counter is cut to 16 bits: 0x12345678 gives 0x5678.
    s.rand_seed = options.seed ? *options.seed : uint16_t(platform.cycle_counter());

    const std::optional<std::string> path =
        options.object_file ? options.object_file : choose_object_file(app);
    if (!path) return StartupResult::kCancelled;
    std::string reason;
    const LoadResult loaded = load_object_file(s, *path, app.importer, reason);
    // Just these two results get the message box here; another failure returns kFailed with
    // nothing added.
    if (loaded == LoadResult::kNotAnObject || loaded == LoadResult::kCannotRead)
        report_not_an_object(app, *path, reason);
    if (loaded != LoadResult::kLoaded) return StartupResult::kFailed;
    // Blanks the whole picture, so nothing drawn while loading stays around the first frame.
    platform.repaint();
    prepare_object(s, app.panel.state(kTexMapping), false);

    build_lights_and_maps(app);
    draw_panel(app);
    return StartupResult::kRun;
}

void shut_down(App& app) {
    release_scene_arrays(app.scene, false);
}
