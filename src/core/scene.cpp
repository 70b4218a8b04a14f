/*
 * Derives the view size from the screen and allocates, swaps and releases the scene's pixel
 * buffers, maps and object arrays. set_screen_size has to run before the pixel buffers are
 * allocated, and vertex_count and face_count have to be set before the object arrays are, because
 * the byte counts come from them. Start-up and resizing share one helper for the view-sized
 * buffers.
 */
#include "core/scene.h"

namespace {

// The buffers of W x H pixels.
bool allocate_view_buffers(Scene& scene) {
    const size_t pixels = size_t(scene.render_width) * size_t(scene.render_height);
    // With &= the call is still made after an earlier failure, where && would skip it, so every
    // buffer is tried and each failure reported.
    bool ok = true;
    ok &= allocate_or_report(scene, scene.handle_mask, pixels / 4 + 200);
    ok &= allocate_or_report(scene, scene.layer_counts, pixels);
    ok &= allocate_or_report(scene, scene.aux_depth_buffer, 4 * pixels);
    ok &= allocate_or_report(scene, scene.depth_buffer, 16 * pixels);
    ok &= allocate_or_report(scene, scene.pick_buffer, 16 * pixels + 65536);
    ok &= allocate_or_report(scene, scene.shadow_mask, 16 * pixels);
    ok &= allocate_or_report(scene, scene.frame_buffer, 4 * pixels);
    return ok;
}

} // namespace

// For example, 1367 x 769 becomes 1366 x 768; the view is 966 rounded down to 964 wide and 668
// high, centred at (482, 334). A view with any pixels needs a width of at least 404 and a height
// of at least 102.
void set_screen_size(Scene& scene, int width, int height) {
    scene.screen_width = width & ~1;
    scene.render_width = (scene.screen_width - kPanelWidth) & ~3;
    scene.screen_height = height & ~1;
    scene.render_height = scene.screen_height - 100;
    scene.view_center[0] = scene.render_width / 2;
    scene.view_center[1] = scene.render_height / 2;
    scene.view_center[2] = 0;
    scene.view_center[3] = 0;
}

bool allocate_pixel_buffers(Scene& scene) {
    bool ok = allocate_view_buffers(scene);
    ok &= allocate_or_report(scene, scene.pipe_curve_buffer, kPipeCurveBytes);
    ok &= allocate_or_report(scene, scene.texture_image, 4 * kMapEntries);
    ok &= allocate_or_report(scene, scene.shade_map, 4 * kMapEntries);
    ok &= allocate_or_report(scene, scene.env_map, 4 * kMapEntries);
    ok &= allocate_or_report(scene, scene.env_columns, 4 * kMapEntries);
    ok &= allocate_or_report(scene, scene.bump_map, kMapEntries);
    ok &= allocate_or_report(scene, scene.bump_slopes, 4 * kMapEntries);
    ok &= allocate_or_report(scene, scene.panel_bitmap, 4 * kPanelWidth * kPanelHeight);
    ok &= allocate_or_report(scene, scene.status_strip, 4 * kStatusWidth * kStatusHeight);
    ok &= allocate_or_report(scene, scene.stats_bitmap, 4 * kStatsWidth * kStatsHeight);
    ok &= allocate_or_report(scene, scene.placement_panel, 4 * kPlacementSize * kPlacementSize);
    return ok;
}

bool resize_view_buffers(Scene& scene, int width, int height) {
    Scene fresh; // no host: one message below stands for every failure
    set_screen_size(fresh, width, height);
    if (!allocate_view_buffers(fresh)) {
        scene_message(scene, kMemoryFailMessage, true);
        return false;
    }
    set_screen_size(scene, width, height);
    // These are the seven buffers allocate_view_buffers fills; one left out would keep its old
    // size under the new render_width and render_height.
    scene.handle_mask.swap(fresh.handle_mask);
    scene.layer_counts.swap(fresh.layer_counts);
    scene.aux_depth_buffer.swap(fresh.aux_depth_buffer);
    scene.depth_buffer.swap(fresh.depth_buffer);
    scene.pick_buffer.swap(fresh.pick_buffer);
    scene.shadow_mask.swap(fresh.shadow_mask);
    scene.frame_buffer.swap(fresh.frame_buffer);
    return true;
}

bool allocate_scene_arrays(Scene& scene, bool keep_mesh) {
    const size_t v = size_t(scene.vertex_count);
    const size_t f = size_t(scene.face_count);
    bool ok = true;
    if (keep_mesh) {
        // Drops all the derived arrays before the first new request, so the old and new sets need
        // not fit in memory together.
        release_scene_arrays(scene, true);
    } else {
        ok &= allocate_or_report(scene, scene.vertices, 12 * v + 20);
        ok &= allocate_or_report(scene, scene.faces, 12 * f + 65536);
    }
    // An Edge takes 8 bytes and a face has three, hence 24 bytes a face: 12 faces get 288 bytes,
    // room for 36 edges, plus the fixed 65536.
    ok &= allocate_or_report(scene, scene.edges, 24 * f + 65536);
    ok &= allocate_or_report(scene, scene.face_normals, 12 * f + 65536);
    ok &= allocate_or_report(scene, scene.view_face_normals, 12 * f + 65536);
    ok &= allocate_or_report(scene, scene.vertex_normals, 12 * v + 65536);
    ok &= allocate_or_report(scene, scene.view_normals, 12 * v + 65536);
    ok &= allocate_or_report(scene, scene.view_vertices, 12 * v + 65536);
    ok &= allocate_or_report(scene, scene.tex_coords, 4 * v + 20);
    return ok;
}

// The counts are left alone, so vertex_count, face_count and edge_count can be nonzero while the
// arrays are empty.
void release_scene_arrays(Scene& scene, bool keep_mesh) {
    if (!keep_mesh) {
        scene.vertices.release();
        scene.faces.release();
    }
    scene.edges.release();
    scene.face_normals.release();
    scene.view_face_normals.release();
    scene.vertex_normals.release();
    scene.view_normals.release();
    scene.view_vertices.release();
    scene.tex_coords.release();
}

void scene_message(Scene& scene, const char* text, bool error_icon) {
    if (scene.host) scene.host->message_box(text, error_icon);
}

void scene_progress(Scene& scene, const char* message) {
    if (scene.host) scene.host->show_progress(message);
}

void scene_blank_progress(Scene& scene) {
    if (scene.host) scene.host->blank_progress();
}

// Tests room only, in elements rather than bytes: a map that is allocated but not yet filled
// passes too.
bool scene_has_maps(const Scene& scene) {
    const size_t n = size_t(kMapEntries);
    return scene.texture_image.capacity() >= n && scene.shade_map.capacity() >= n &&
           scene.env_map.capacity() >= n && scene.env_columns.capacity() >= n &&
           scene.bump_map.capacity() >= n && scene.bump_slopes.capacity() >= n;
}
