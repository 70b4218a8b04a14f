#pragma once
// A 160 x 120 view with a small turned object of four vertices, two faces and
// their five edges, for the picking and dropping tests.

#include <cstring>
#include <vector>

#include "core/scene.h"
#include "mesh/edge_list.h"
#include "pipeline/render_frame.h"
#include "shading/edit_markers.h"

struct EditFixture {
    Scene scene;
    Panel panel;

    EditFixture() {
        set_screen_size(scene, 560, 220);
        allocate_pixel_buffers(scene);
        const Vec3 points[4] = {
            {-0.5f, -0.5f, 0.1f}, {0.5f, -0.4f, 0.0f}, {0.0f, 0.5f, 0.2f}, {0.6f, 0.3f, -0.3f}};
        scene.vertex_count = 4;
        scene.face_count = 2;
        allocate_scene_arrays(scene, false);
        std::copy(points, points + 4, scene.vertices.data());
        scene.faces[0] = {0, 1, 2};
        scene.faces[1] = {1, 3, 2};
        build_edge_list(scene);
        scene.zoom_scale = 40.0f;
        scene.angle_y = 20;
        scene.angle_x = 30;
        scene.angle_z = 5;
        panel.button(kDrawModel).state = 2;
    }
    // One frame with the markers of `kind`, as the frame loop draws it.
    void frame(int kind) {
        render_frame(scene, panel);
        draw_edit_markers(scene, kind);
    }
    std::vector<Vec3> view_copy() const {
        return {scene.view_vertices.data(), scene.view_vertices.data() + scene.vertex_count};
    }
    std::vector<Vec3> model_copy() const {
        return {scene.vertices.data(), scene.vertices.data() + scene.vertex_count};
    }
};
