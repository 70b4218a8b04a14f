#include "pipeline/render_frame.h"

#include <algorithm>

#include "core/vector_ops.h"
#include "core/view_placement.h"
#include "edit/selection.h"
#include "pipeline/control_net_view.h"
#include "pipeline/drag_preview.h"
#include "pipeline/motion_blur.h"
#include "pipeline/raster_stage.h"
#include "pipeline/shadow_pass.h"

namespace {

// The frame's fixed inputs to the parallel steps.
struct FramePlan {
    int mode;
    int workers;
    bool clear_frame;
    bool transform_face_normals;
    bool has_object;
    int32_t merged_from; // first merged vertex: V - m
    float merged_matrix[3][3];
    Vec3 merged_offset;
};

bool pixel_buffers_ready(const Scene& scene) {
    const size_t pixels = size_t(scene.render_width) * size_t(scene.render_height);
    return scene.render_width > 0 && scene.render_height > 0 &&
           scene.frame_buffer.capacity() >= pixels && scene.depth_buffer.capacity() >= 4 * pixels;
}

// True when the arrays the transform reads and writes hold the current counts.
bool object_ready(const Scene& scene) {
    const size_t v = size_t(scene.vertex_count), f = size_t(scene.face_count);
    return scene.vertex_count > 0 && scene.face_count >= 0 && scene.vertices.capacity() >= v &&
           scene.vertex_normals.capacity() >= v && scene.view_vertices.capacity() >= v &&
           scene.view_normals.capacity() >= v && scene.faces.capacity() >= f;
}

// The per-vertex array the mode's set-up fills holds vertex_count entries;
// false after "Memory fail.".
bool raster_vertices_ready(Scene& scene, VertexSetup setup) {
    const size_t v = size_t(scene.vertex_count);
    if (setup == VertexSetup::kTileValues) {
        return reserve_or_report(scene, scene.workspace.tile_vertices, v);
    }
    return reserve_or_report(scene, scene.workspace.raster_vertices, v);
}

// Worker k's share of the clears: its rows of the view.
void clear_buffers(Scene& scene, const FramePlan& plan, int k) {
    const IndexRange rows = split_range(scene.render_height, plan.workers, k);
    clear_view_part({scene.frame_buffer.data(), scene.depth_buffer.data(), scene.render_width,
                     scene.render_height},
                    {int16_t(rows.begin), int16_t(rows.end), 0, int16_t(scene.render_width)},
                    {true, plan.clear_frame}, plan.mode);
}

// The vertices and normals of `r` into the view.
void transform_vertices(Scene& scene, const FramePlan& plan, IndexRange r) {
    const int own_end = std::min(r.end, plan.merged_from);
    if (r.begin < own_end) {
        transform_points(&scene.vertices[size_t(r.begin)], &scene.view_vertices[size_t(r.begin)],
                         size_t(own_end - r.begin), scene.view_matrix);
    }
    const int merged_begin = std::max(r.begin, plan.merged_from);
    if (merged_begin < r.end) {
        transform_points(&scene.vertices[size_t(merged_begin)],
                         &scene.view_vertices[size_t(merged_begin)], size_t(r.end - merged_begin),
                         plan.merged_matrix);
    }
    transform_points(&scene.vertex_normals[size_t(r.begin)], &scene.view_normals[size_t(r.begin)],
                     size_t(r.end - r.begin), scene.rotation_matrix);
}

// Worker k's share of the face normals, where the frame draws them.
void transform_face_normals(Scene& scene, const FramePlan& plan, int k) {
    if (!plan.transform_face_normals) return;
    const IndexRange f = split_range(scene.face_count, plan.workers, k);
    transform_points(&scene.face_normals[size_t(f.begin)],
                     &scene.view_face_normals[size_t(f.begin)], size_t(f.end - f.begin),
                     scene.rotation_matrix);
}

// The vertices of `r` placed on the screen, and their raster vertices.
void place_vertices(Scene& scene, const FramePlan& plan, IndexRange r) {
    const float cx = float(scene.view_center[0]), cy = float(scene.view_center[1]);
    Vec3* view = scene.view_vertices.data();
    for (int v = r.begin; v < r.end; ++v) {
        if (v < plan.merged_from) {
            view[v].x += cx;
            view[v].y += cy;
        } else {
            view[v] = view[v] + plan.merged_offset;
        }
    }
    build_raster_vertices(scene, kRenderModes[plan.mode].setup, r);
}

// Vertices a worker takes through every per-vertex step before the next
// ones, so that the view arrays it writes are still in its cache when it
// reads them back.
constexpr int kVertexChunk = 512;

// Worker k's share of the vertices, transformed and, with `place`, placed on
// the screen, or with `shadow` mapped onto the shadow plane, a chunk at a
// time.
void transform_object(Scene& scene, const FramePlan& plan, int k, bool place, bool shadow) {
    const IndexRange r = split_range(scene.vertex_count, plan.workers, k);
    for (int begin = r.begin; begin < r.end; begin += kVertexChunk) {
        const IndexRange chunk = {begin, std::min(begin + kVertexChunk, r.end)};
        transform_vertices(scene, plan, chunk);
        if (place) place_vertices(scene, plan, chunk);
        if (shadow) map_shadow_points(scene, chunk);
    }
    transform_face_normals(scene, plan, k);
}

// Worker k's share of the placement on the screen and of the raster vertices.
void place_object(Scene& scene, const FramePlan& plan, int k) {
    place_vertices(scene, plan, split_range(scene.vertex_count, plan.workers, k));
}

FramePlan plan_frame(Scene& scene, const Panel& panel) {
    FramePlan plan;
    plan.mode = std::clamp(panel.render_mode(), 0, kRenderModeCount - 1);
    plan.workers = frame_workers(scene);
    plan.clear_frame = !panel.is_on(kMotionBlur);
    plan.has_object = object_ready(scene);
    plan.transform_face_normals = panel.state(kDrawNormals) == kDrawNormalsTriangles &&
                                  scene.face_normals.capacity() >= size_t(scene.face_count) &&
                                  scene.view_face_normals.capacity() >= size_t(scene.face_count);
    const int32_t m = std::clamp(scene.merged_vertex_count, 0, std::max(scene.vertex_count, 0));
    plan.merged_from = scene.vertex_count - m;
    const ViewPlacement merged = merged_placement(scene);
    std::copy(&merged.matrix[0][0], &merged.matrix[0][0] + 9, &plan.merged_matrix[0][0]);
    plan.merged_offset = merged.offset;
    return plan;
}

} // namespace

void render_frame(Scene& scene, const Panel& panel) {
    if (!pixel_buffers_ready(scene)) return;
    // blur the last frame where "mot. blur" is on, then the rotation of the three
    // counters and the view matrix: the rotation scaled by zoom_scale
    if (panel.is_on(kMotionBlur)) {
        motion_blur(scene.frame_buffer.data(), scene.render_width, scene.render_height);
    }
    build_rotation_matrix(scene.angle_x, scene.angle_y, scene.angle_z, scene.angle_step,
                          scene.rotation_matrix);
    std::copy(&scene.rotation_matrix[0][0], &scene.rotation_matrix[0][0] + 9,
              &scene.view_matrix[0][0]);
    scale_matrix(scene.view_matrix, scene.zoom_scale);
    const FramePlan plan = plan_frame(scene, panel);
    if (panel.state(kBezierSurface) != kBezierOff) place_bezier_points(scene);

    const VertexSetup setup = kRenderModes[plan.mode].setup;
    const bool draw = plan.has_object && raster_vertices_ready(scene, setup);
    // placement reads only the worker's own vertices, so it joins the
    // transform, except in mode 0, whose shadow is mapped from the unplaced
    // object, and while the drag preview moves an element between the two
    uint32_t dragged[3];
    const bool place_now =
        draw && plan.mode != kModeShadow && selected_vertices(scene, dragged) == 0;
    const bool shadow = draw && plan.mode == kModeShadow && prepare_object_shadow(scene);

    // transform and placement, each worker its share of them; a frame without
    // an object is only cleared, every other one band by band or tile by tile
    // by the worker that draws it, while its rows sit in that worker's cache
    scene.workspace.pool.run(plan.workers, [&](int k) {
        if (!draw) clear_buffers(scene, plan, k);
        if (plan.has_object) transform_object(scene, plan, k, place_now, shadow);
    });
    if (!draw) return;
    if (!place_now) {
        apply_drag_preview(scene);
        scene.workspace.pool.run(plan.workers, [&](int k) { place_object(scene, plan, k); });
    }
    run_raster_stage(scene, plan.mode, {true, plan.clear_frame}, shadow);
}
