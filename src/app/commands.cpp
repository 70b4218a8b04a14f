/*
 * Carries out the panel's commands and the file keys on the scene. run_command picks the operation
 * by command_id and reads the new button states from the panel; small changes to Scene and
 * InputState are made here, larger ones are handed to the mesh, placement and start-up code.
 * Loading goes from open_object, which asks for a path, to open_object_path, which a caller with a
 * path can use directly. Changes to lights or texture also rebuild the maps made from them.
 */
#include "app/commands.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "app/mesh_commands.h"
#include "app/modal_drawing.h"
#include "app/placement.h"
#include "app/startup.h"
#include "app/text.h"
#include "core/rand_range.h"
#include "core/vector_ops.h"
#include "io/raw_texture.h"
#include "mesh/object_file.h"
#include "mesh/tex_coords.h"
#include "shading/lighting_maps.h"
#include "shading/lights.h"
#include "texture/bump_map.h"
#include "texture/texture_patterns.h"

namespace {

// Indexed by the button's state, which must therefore stay within 0..3. The start value in
// InputState, 5800, is not in this table, so it cannot be chosen again from the button.
constexpr int32_t kDisplacementFactors[4] = {6800, 13000, 30000, 60000};
constexpr FileFilter kRawFilters[] = {
    {"raw file 512X512 (*.raw)", "*.raw"},
    {"All files (*.*)", "*.*"},
};
constexpr const char* kSaveFailedMessage = "Cannot write object.asc and object.3ds.";
constexpr const char* kSavedMessage = "Saved object.asc and object.3ds.";
constexpr int kStatusColumns = (kStatusWidth - 5) / kGlyphWidth; // the text starts at x 5

// "Merged NAME: V vertices, F faces." after M, "Opened ..." after N, the
// file's name cut at its start to fit the status strip.
std::string loaded_message(const Scene& s, const std::string& path, bool merging) {
    const std::string counts = ": " + std::to_string(s.vertex_count) + " vertices, " +
                               std::to_string(s.face_count) + " faces.";
    const std::string verb = merging ? "Merged " : "Opened ";
    // The name gets the columns that the verb and the counts leave over. The result is an int, so
    // very long counts make it negative instead of wrapping to a huge size.
    const int name_columns = kStatusColumns - int(verb.size() + counts.size());
    const std::string name = std::filesystem::path(path).filename().string();
    return verb + fit_text(name, name_columns, true) + counts;
}

// The maps are built last, from the new and normalized lights; built earlier they would still show
// the old ones.
void randomize_light_set(Scene& s) {
    randomize_lights(s);
    normalize_light_sources(s);
    build_shade_map(s);
    build_env_map(s);
}

void change_render_mode(App& app) {
    app.platform->blank(0, 0, app.scene.render_width, kStripHeight);
    // Flat is the one mode that rebuilds the shade map on being entered here.
    if (app.panel.render_mode() == kModeFlat) build_shade_map(app.scene);
}

// The texture is filled before the bump map is built, so the order matters. A state outside these
// three leaves the texture as it is but still rebuilds the bump map.
void change_texture(Scene& s, int texture_state, int bumps_state) {
    if (texture_state == kTextureStripes) fill_texture_stripes(s);
    if (texture_state == kTextureXor) fill_texture_xor(s);
    if (texture_state == kTextureNone) fill_texture_white(s);
    build_bump_map(s, bumps_state);
}

void save_objects(App& app) {
    if (save_object_files(app.scene)) {
        show_confirmation(app, kSavedMessage);
        return;
    }
    // A later save that succeeds does not clear this flag here, so one failure marks the whole
    // run.
    app.save_failed = true;
    app.platform->message_box(kSaveFailedMessage, true);
}

// The spot light and the shadow direction move to a new random place.
void randomize_shadow(App& app) {
    Scene& s = app.scene;
    // Keeps the low 16 bits of the counter. This replaces the scene's seed, so later users of
    // rand_range continue from it too.
    s.rand_seed = uint16_t(app.platform->cycle_counter());
    s.spot_light_position.v[0] = float(rand_range(s, -1000, 1000));
    s.spot_light_position.v[1] = float(rand_range(s, -1000, 1000));
    // Dividing by 255 puts x and y in 0..1, so 51 gives 0.2 and neither is negative. The other
    // components keep their values until the normalization.
    s.shadow_light_direction.v[0] = float(rand_range(s, 0, 255)) / 255.0f;
    s.shadow_light_direction.v[1] = float(rand_range(s, 0, 255)) / 255.0f;
    normalize_fast4(s.shadow_light_direction);
}

} // namespace

void run_command(App& app) {
    Scene& s = app.scene;
    const Panel& p = app.panel;
    switch (p.command_id) {
    case kZoomIn:
        // A step in and a step out do not cancel: 100 becomes 120, then 96. The limits stop
        // repeated steps from growing or shrinking the scale without end.
        s.zoom_scale = std::min(s.zoom_scale * 1.2f, kZoomMax);
        break;
    case kZoomOut:
        s.zoom_scale = std::max(s.zoom_scale * 0.8f, kZoomMin);
        break;
    case kTexMapping:
        compute_tex_coords(s, p.state(kTexMapping));
        break;
    case kRandomLight:
        randomize_light_set(s);
        break;
    case kDrawModel:
        change_render_mode(app);
        break;
    case kBumps:
        build_bump_map(s, p.state(kBumps));
        break;
    case kTexture:
        change_texture(s, p.state(kTexture), p.state(kBumps));
        break;
    case kSaveObject:
        save_objects(app);
        break;
    case kCurObject:
        switch_current_object(app);
        break;
    case kRandomShadow:
        randomize_shadow(app);
        break;
    case kSetTexColour:
        // Any state other than white gives black.
        app.input.tex_area_colour = p.state(kSetTexColour) == kTexColourWhite ? 0xFFFFFF : 0;
        break;
    case kDisplacementFactor:
        app.input.displacement_factor = kDisplacementFactors[p.state(kDisplacementFactor)];
        break;
    case kBezierSurface:
        switch_bezier_surface(app);
        break;
    case kLongPipe:
        switch_long_pipe(app);
        break;
    case kPipeSegments:
        set_pipe_segments(app);
        break;
    case kPipeQuality:
        set_pipe_quality(app);
        break;
    case kDoDisplacement:
        run_displacement(app);
        break;
    case kDoTriangulation:
        run_triangulation(app);
        break;
    case kRemoveUnused:
        run_remove_unused(app);
        break;
    case kRemoveRedundant:
        run_remove_redundant(app);
        break;
    case kNextMergeEdit:
        draw_placement_panel(app);
        break;
    default:
        break;
    }
}

void open_object(App& app, bool merging) {
    if (const std::optional<std::string> path = choose_object_file(app))
        open_object_path(app, *path, merging);
}

void open_object_path(App& app, const std::string& path, bool merging) {
    std::string reason;
    switch (open_object_file(app.scene, path, app.importer, merging, reason)) {
    case LoadResult::kLoaded:
        app.platform->repaint();
        prepare_current_object(app);
        // The message is made after the load and the preparation, so it reads the scene's present
        // counts; after a merge these are totals, not those of the added file.
        show_confirmation(app, loaded_message(app.scene, path, merging).c_str());
        break;
    case LoadResult::kNotAnObject:
        report_not_an_object(app, path, reason);
        break;
    case LoadResult::kMemoryFail:
    case LoadResult::kCannotRead: // as a cancel
        break;
    }
}

void fit_object_to_view(App& app) {
    app.scene.zoom_scale = std::floor(float(app.scene.render_height / 2));
}

void open_texture(App& app) {
    // A cancelled chooser and a failed load both end here without a repaint or a message.
    if (const std::optional<std::string> path = app.platform->choose_open_file(kRawFilters))
        if (load_raw_texture_file(app.scene, *path)) app.platform->repaint();
}
