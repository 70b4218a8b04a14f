/*
 * Carries out the panel commands that replace or change the current object. Each function reads
 * its choices from the panel or app.input when it runs and works on app.scene in place. Where the
 * mesh has changed, prepare_current_object follows; the Bezier builder is instead handed the
 * texture mapping itself. When a step reports failure, preparing is skipped. Switching a surface
 * or pipe off goes back to the object's file through reread_object.
 */
#include "app/mesh_commands.h"

#include "geometry/bezier_object.h"
#include "geometry/builtin_shapes.h"
#include "geometry/pipe_curve.h"
#include "geometry/pipe_object.h"
#include "mesh/displacement.h"
#include "mesh/object_file.h"
#include "mesh/prepare_object.h"
#include "mesh/remove_redundant_vertices.h"
#include "mesh/remove_unused_vertices.h"
#include "mesh/triangulation.h"
#include "mesh/unit_box.h"

namespace {

constexpr float kRedundantTolerances[7] = {0.00009f, 0.0009f, 0.009f, 0.02f, 0.03f, 0.04f, 0.1f};

bool positive_only(const App& app) {
    return app.panel.state(kTriDispWholePos) == kPositiveOnly;
}

} // namespace

void prepare_current_object(App& app, bool skip_edges) {
    prepare_object(app.scene, app.panel.state(kTexMapping), skip_edges);
}

// A file that read once reads again, so a failure here can only be memory,
// which has been reported.
void reread_object(App& app) {
    if (reload_object(app.scene) == LoadResult::kLoaded) prepare_current_object(app);
}

float redundant_vertex_tolerance(int approx_tolerance_state) {
    // The remainder keeps a state of 7 or more inside the table: state 8 gives entry 1, 0.0009. A
    // state must not be negative.
    return kRedundantTolerances[approx_tolerance_state % 7];
}

void run_displacement(App& app) {
    const DisplacementSettings settings = {app.input.displacement_factor, app.input.tex_area_colour,
                                           positive_only(app)};
    displace_object(app.scene, settings);
    prepare_current_object(app, true);
}

void run_triangulation(App& app) {
    const InputState& in = app.input;
    const SplitArea area = {{in.tex_area_corner_a[0], in.tex_area_corner_a[1]},
                            {in.tex_area_corner_b[0], in.tex_area_corner_b[1]},
                            positive_only(app)};
    // If nothing could be triangulated, the cleanup and the new arrays are skipped as well.
    if (!triangulate_object(app.scene, area)) return;
    // The new count must be stored before the next two calls, since they learn of it only through
    // the scene.
    app.scene.vertex_count = remove_unused_vertices(app.scene);
    allocate_scene_arrays(app.scene, true);
    prepare_current_object(app);
}

void run_remove_unused(App& app) {
    app.scene.vertex_count = remove_unused_vertices(app.scene);
    prepare_current_object(app);
}

void run_remove_redundant(App& app) {
    remove_redundant_vertices(app.scene,
                              redundant_vertex_tolerance(app.panel.state(kApproxTolerance)),
                              app.panel.state(kNormalCare) == kNormalCareOn);
    prepare_current_object(app);
}

void switch_current_object(App& app) {
    // The merged count is cleared for every choice, before any loader runs and even if that loader
    // then fails.
    app.scene.merged_vertex_count = 0;
    switch (app.panel.state(kCurObject)) {
    case kCurObjectFile:
        reread_object(app);
        break;
    case kCurObjectHeart:
        if (load_heart_shape(app.scene)) prepare_current_object(app);
        break;
    case kCurObjectTetrahedron:
        if (load_tetrahedron_shape(app.scene)) prepare_current_object(app);
        break;
    default:
        break;
    }
}

void switch_bezier_surface(App& app) {
    const int state = app.panel.state(kBezierSurface);
    if (state == kBezierOff) {
        reread_object(app);
        return;
    }
    // Panel states lie one above the set numbers, so state 1 builds set 0; kBezierOff must be
    // handled before this.
    build_bezier_object(app.scene, BezierSetId(state - 1),
                        bezier_merge_tolerance(app.panel.state(kApproxTolerance)),
                        app.panel.state(kTexMapping));
}

void switch_long_pipe(App& app) {
    PipeState& pipe = app.scene.pipe;
    switch (app.panel.state(kLongPipe)) {
    case kLongPipeOff:
        reread_object(app);
        break;
    case kLongPipeEdit:
        // Editing changes only the control points. The object's mesh stays as it was until
        // kLongPipeCalc builds the pipe.
        normalize_to_unit_box(pipe.pipe_control_points.data(), pipe_control_count(pipe));
        break;
    case kLongPipeCalc:
        if (build_pipe_object(app.scene)) prepare_current_object(app);
        break;
    default:
        break;
    }
}

void set_pipe_segments(App& app) {
    generate_pipe_control_points(app.scene.pipe, app.panel.state(kPipeSegments));
}

void set_pipe_quality(App& app) {
    // States 0, 1 and 2 give 4, 8 and 12 samples. Nothing is rebuilt here; the pipe is built when
    // switch_long_pipe meets kLongPipeCalc.
    app.scene.pipe.pipe_samples = 4 * (app.panel.state(kPipeQuality) + 1);
}
