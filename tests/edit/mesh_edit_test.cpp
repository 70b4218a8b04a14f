/*
 * Drives picking and dropping on the small object of EditFixture. A test draws a frame so that
 * view vertices and markers exist, works out where a marker lies, picks there, moves drag_now,
 * draws again and drops. The outcome is judged twice: in view space, where a drag is a plain shift
 * in x and y at unchanged depth, and in model space, where vertices that were not dragged must
 * keep their bits. Held elements are ids counting from one, with 0 for nothing held.
 */
#include "edit/mesh_edit.h"

#include <cmath>

#include <gtest/gtest.h>

#include "core/vector_ops.h"
#include "edit/edit_fixture.h"
#include "shading/overlay_marker.h"

namespace {

// Where the marker of element 0 of a kind is drawn, and its vertices.
struct ElementCase {
    int kind;
    std::vector<uint32_t> vertices;
};

// Averages the view positions of the listed vertices and rounds the mean to a pixel, so {0} gives
// the vertex itself and {0, 1} the middle of that edge. The list must not be empty, since its size
// is the divisor.
ViewPosition marker_of(const std::vector<Vec3>& view, const std::vector<uint32_t>& indices) {
    Vec3 sum = {0, 0, 0};
    for (uint32_t i : indices) sum = sum + view[i];
    const float n = float(indices.size());
    const MarkerPoint p = round_view_point(sum.x / n, sum.y / n);
    return {int16_t(p.x), int16_t(p.y)};
}

// Compares bytes, which is stricter than ==: 0.0f and -0.0f count as different. b must hold at
// least as many points as a.
bool same_points(const std::vector<Vec3>& a, const Vec3* b) {
    return std::memcmp(a.data(), b, a.size() * sizeof(Vec3)) == 0;
}

// Picks element 0 of the case, drags it by (dx, 0) and drops it where the
// mouse is. Returns what drop_element returned.
bool drag_element_zero(EditFixture& t, const ElementCase& c, int dx, int drop_dx) {
    // The frame has to come first: it fills the view vertices that marker_of reads and draws the
    // ids that picking looks up.
    t.frame(c.kind);
    const ViewPosition at = marker_of(t.view_copy(), c.vertices);
    EXPECT_EQ(pick_id_at(t.scene, at), 1u) << c.kind;
    EXPECT_TRUE(pick_element(t.scene, c.kind, at)) << c.kind;
    // drag_now is set before the second frame so that the marker is drawn at its dragged place.
    // The drop then hits it if drop_dx equals dx, and misses it if the release is far from there.
    t.scene.edit_state.drag_now = {int16_t(at.x + dx), at.y};
    t.frame(c.kind);
    return drop_element(t.scene, {int16_t(at.x + drop_dx), at.y});
}

const ElementCase kElementZero[] = {
    {kEditMeshVertex, {0}},
    {kEditMeshFace, {0, 1, 2}},
    {kEditMeshEdge, {0, 1}}, // edges sorted: (0, 1) comes first
};

} // namespace

TEST(MeshEdit, ElementZeroDraggedTenPixelsRightMovesAlongTheViewXAtItsDepth) {
    for (const ElementCase& c : kElementZero) {
        EditFixture t;
        t.frame(c.kind);
        const std::vector<Vec3> before = t.view_copy();
        const std::vector<Vec3> model_before = t.model_copy();
        ASSERT_TRUE(drag_element_zero(t, c, 10, 10)) << c.kind;
        // One sum covers the three kinds: none may still be held after the drop.
        EXPECT_EQ(t.scene.edit_state.selected_vertex + t.scene.edit_state.selected_face +
                      t.scene.edit_state.selected_edge,
                  0u);
        // Nothing is held any more, so this frame's view vertices come from the stored model and
        // not from a drag preview.
        t.frame(kEditMeshOff);
        for (uint32_t i = 0; i < 4; ++i) {
            const bool moved =
                std::find(c.vertices.begin(), c.vertices.end(), i) != c.vertices.end();
            const Vec3 now = t.scene.view_vertices[i];
            if (!moved) {
                EXPECT_EQ(std::memcmp(&t.scene.vertices[i], &model_before[i], sizeof(Vec3)), 0)
                    << c.kind << " " << i;
                continue;
            }
            const Vec3 step = t.scene.vertices[i] - model_before[i];
            EXPECT_NEAR(now.x, before[i].x + 10.0f, 1e-3f) << c.kind << " " << i;
            EXPECT_NEAR(now.y, before[i].y, 1e-3f) << c.kind << " " << i;
            EXPECT_NEAR(now.z, before[i].z, 1e-3f) << c.kind << " " << i;
            // Turning keeps lengths and the zoom is 40, so 10 pixels in the view are a step of 10
            // / 40 = 0.25 in the model.
            EXPECT_NEAR(std::sqrt(dot(step, step)), 10.0f / t.scene.zoom_scale, 1e-5f);
        }
    }
}

TEST(MeshEdit, ReleaseOverEmptySpaceLeavesTheObjectAndEndsTheDrag) {
    for (const ElementCase& c : kElementZero) {
        EditFixture t;
        const std::vector<Vec3> model_before = t.model_copy();
        // the marker followed the mouse 10 pixels; the release is 40 further
        EXPECT_FALSE(drag_element_zero(t, c, 10, 50)) << c.kind;
        EXPECT_TRUE(same_points(model_before, t.scene.vertices.data())) << c.kind;
        EXPECT_EQ(t.scene.edit_state.selected_vertex + t.scene.edit_state.selected_face +
                      t.scene.edit_state.selected_edge,
                  0u);
    }
}

TEST(MeshEdit, PressWithoutMarkerOrWithEditingOffPicksNothing) {
    EditFixture t;
    t.frame(kEditMeshVertex);
    const ViewPosition at = marker_of(t.view_copy(), {0});
    EXPECT_FALSE(pick_element(t.scene, kEditMeshOff, at));
    EXPECT_FALSE(pick_element(t.scene, kEditMeshVertex, {2, 2}));
    EXPECT_EQ(pick_id_at(t.scene, {-1, 5}), 0u); // outside the view reads as nothing
    // Rows count from 0, so y equal to the height is the first row below the view.
    EXPECT_EQ(pick_id_at(t.scene, {5, int16_t(t.scene.render_height)}), 0u);
    EXPECT_EQ(t.scene.edit_state.selected_vertex, 0u);
}

TEST(MeshEdit, MergedVertexLandsWhereItWasReleased) {
    EditFixture t;
    t.scene.merged_vertex_count = 2; // vertices 2 and 3, drawn larger and elsewhere
    t.scene.merge_scale = 300;
    t.scene.merge_position[0] = 215;
    t.scene.merge_position[1] = 190;
    t.scene.merge_position[2] = 230;
    // One vertex of each group: of the four, 1 belongs to the first object and 3 to the merged
    // one. The drop has to reverse a different scale and position for each.
    for (uint32_t vertex : {1u, 3u}) {
        t.frame(kEditMeshVertex);
        const Vec3 before = t.scene.view_vertices[vertex];
        const ViewPosition at = marker_of(t.view_copy(), {vertex});
        ASSERT_EQ(pick_id_at(t.scene, at), vertex + 1);
        ASSERT_TRUE(pick_element(t.scene, kEditMeshVertex, at));
        t.scene.edit_state.drag_now = {int16_t(at.x + 10), int16_t(at.y - 7)};
        t.frame(kEditMeshVertex);
        // Released exactly at drag_now, where the last frame drew the marker, so the drop finds it
        // under the mouse.
        ASSERT_TRUE(drop_element(t.scene, t.scene.edit_state.drag_now));
        t.frame(kEditMeshOff);
        const Vec3 now = t.scene.view_vertices[vertex];
        EXPECT_NEAR(now.x, before.x + 10.0f, 1e-3f) << vertex;
        EXPECT_NEAR(now.y, before.y - 7.0f, 1e-3f) << vertex;
        EXPECT_NEAR(now.z, before.z, 1e-3f) << vertex;
    }
}

TEST(MeshEdit, HeldElementBeyondTheCountsMovesNothing) {
    // an object replaced by a smaller one while its element was held
    const EditState stale[] = {{5, 0, 0, 0, {20, 20}, {30, 20}},
                               {0, 3, 0, 0, {20, 20}, {30, 20}},
                               {0, 0, 6, 0, {20, 20}, {30, 20}}};
    // Each held id is one past its count: vertex 5 of four, face 3 of two, edge 6 of five. These
    // are the smallest ids that must be refused.
    for (const EditState& held : stale) {
        EditFixture t;
        t.frame(kEditMeshVertex);
        const std::vector<Vec3> view_before = t.view_copy();
        const std::vector<Vec3> model_before = t.model_copy();
        t.scene.edit_state = held;
        t.frame(kEditMeshVertex);
        // The preview must ignore the stale id as well, not just the drop.
        EXPECT_TRUE(same_points(view_before, t.scene.view_vertices.data()));
        // The release is over a real marker, so the refusal has to come from the id and not from
        // empty space.
        const ViewPosition on_marker = marker_of(view_before, {0});
        EXPECT_FALSE(drop_element(t.scene, on_marker));
        EXPECT_TRUE(same_points(model_before, t.scene.vertices.data()));
    }
}

TEST(MeshEdit, PlacementWithoutInverseMovesNothing) {
    EditFixture t;
    t.frame(kEditMeshVertex);
    const ViewPosition at = marker_of(t.view_copy(), {0});
    ASSERT_TRUE(pick_element(t.scene, kEditMeshVertex, at));
    const std::vector<Vec3> model_before = t.model_copy();
    // A row of zeros makes the determinant 0. The matrix changes after the last frame, with the
    // picked marker still under the mouse, so only the missing inverse can stop the drop.
    for (float& entry : t.scene.view_matrix[1]) entry = 0.0f; // flattened: no inverse
    EXPECT_FALSE(drop_element(t.scene, at));
    EXPECT_TRUE(same_points(model_before, t.scene.vertices.data()));
}

TEST(MeshEdit, ControlPointDropsWhereReleasedOnlyOverAMarkerAndWithinItsList) {
    EditFixture t;
    t.frame(kEditMeshOff);
    const Vec3 model_start[2] = {{0.2f, -0.1f, 0.3f}, {-0.4f, 0.25f, 0.1f}};
    // Id 2 names the second of the two points, 3 is one past the list and 0 means nothing is held.
    // Only the first case meets every condition for a move.
    const struct {
        uint32_t id;
        bool over_marker, moves;
    } cases[] = {{2, true, true}, {2, false, false}, {3, true, false}, {0, true, false}};
    for (const auto& c : cases) {
        Vec3 model[2] = {model_start[0], model_start[1]};
        Vec3 view[2];
        // The matrix carries no translation, so the view centre is added to x and y afterwards,
        // and the checks at the end of the loop do the same.
        transform_points(model, view, 2, t.scene.view_matrix);
        for (Vec3& v : view)
            v = v + Vec3{float(t.scene.view_center[0]), float(t.scene.view_center[1]), 0};
        const Vec3 before = view[1];
        view[1].x += 12.0f; // the drag preview
        view[1].y -= 5.0f;
        // The mouse position is rounded to a pixel, yet the checks below want the shift of 12 and
        // -5 within 1e-3. The new model point must therefore come from the view point, not from
        // the mouse.
        const ViewPosition at = {int16_t(std::nearbyint(view[1].x)),
                                 int16_t(std::nearbyint(view[1].y))};
        // Empties the buffer so that the one marker drawn next is all a release can hit. Its id
        // stays 2 in the cases with id 3 or 0, which leaves the id as the reason for refusing.
        clear_pick_buffer(t.scene);
        if (c.over_marker) draw_pick_marker(t.scene, at.x, at.y, 2);
        t.scene.edit_state.selected_control_point = c.id;
        EXPECT_EQ(drop_control_point(t.scene, at, c.id, model, view), c.moves) << c.id;
        EXPECT_EQ(t.scene.edit_state.selected_control_point, 0u);
        EXPECT_EQ(std::memcmp(&model[0], &model_start[0], sizeof(Vec3)), 0);
        if (!c.moves) {
            EXPECT_EQ(std::memcmp(&model[1], &model_start[1], sizeof(Vec3)), 0) << c.id;
            continue;
        }
        Vec3 again;
        transform_points(&model[1], &again, 1, t.scene.view_matrix);
        EXPECT_NEAR(again.x + float(t.scene.view_center[0]), before.x + 12.0f, 1e-3f);
        EXPECT_NEAR(again.y + float(t.scene.view_center[1]), before.y - 5.0f, 1e-3f);
        EXPECT_NEAR(again.z, before.z, 1e-3f);
    }
}
