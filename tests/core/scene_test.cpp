/*
 * Covers the scene's sizes, its mesh and view buffers, and the initial panel table. The sizes are
 * set first, since the buffers are dimensioned from them and from the vertex and face counts.
 * Allocation failures are produced by a scoped gate and counted through the scene's host, which
 * shows what each operation leaves behind when memory runs out.
 */
#include <gtest/gtest.h>

#include "core/controls.h"
#include "core/scene.h"
#include "failure_gate.h"

TEST(SceneSizes, FullHdScreenGivesViewOf1520x980) {
    Scene scene;
    set_screen_size(scene, 1920, 1080);
    // The view is 400 narrower and 100 lower than the screen, and its centre is half of each.
    EXPECT_EQ(scene.render_width, 1520);
    EXPECT_EQ(scene.render_height, 980);
    EXPECT_EQ(scene.view_center[0], 760);
    EXPECT_EQ(scene.view_center[1], 490);
}

TEST(SceneSizes, OddScreenRoundsDownToEvenAndViewToMultipleOfFour) {
    Scene scene;
    set_screen_size(scene, 1023, 767);
    EXPECT_EQ(scene.screen_width, 1022);
    EXPECT_EQ(scene.screen_height, 766);
    // 1022 - 400 = 622 goes down to 620. Only the width is rounded to four: 766 - 100 = 666 stays.
    EXPECT_EQ(scene.render_width, 620);
    EXPECT_EQ(scene.render_height, 666);
}

TEST(SceneArrays, AllocatesZeroFilledWithSlack) {
    Scene scene;
    scene.vertex_count = 3;
    scene.face_count = 1;
    ASSERT_TRUE(allocate_scene_arrays(scene, false));
    // 12 bytes for each vertex and 20 spare ones.
    EXPECT_GE(scene.vertices.bytes(), 12u * 3 + 20);
    EXPECT_GE(scene.edges.bytes(), 24u + 65536);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(scene.faces.data()) % 16, 0u);
    EXPECT_EQ(scene.tex_coords[3], pack_tex_coord(0, 0));
}

TEST(SceneArrays, KeepMeshLeavesVerticesAndFaces) {
    Scene scene;
    scene.vertex_count = 3;
    scene.face_count = 1;
    ASSERT_TRUE(allocate_scene_arrays(scene, false));
    scene.vertices[1] = {1, 2, 3};
    scene.edges[0] = {1, 2};
    // The second call keeps vertices and faces but clears the rest, so the edge written above
    // reads 0 again.
    ASSERT_TRUE(allocate_scene_arrays(scene, true));
    EXPECT_EQ(scene.vertices[1].y, 2.0f);
    EXPECT_EQ(scene.edges[0].a, 0u);
}

TEST(SceneArrays, FailedAllocationShowsMemoryFailAndGoesOn) {
    MemoryFailCounter host;
    Scene scene;
    scene.host = &host;
    scene.vertex_count = 3;
    scene.face_count = 100000;
    // the face arrays (12 F + 65536 bytes and more) cannot be had
    const ScopedAllocationGate gate(refuse_from(12 * 100000 + 65536));
    // The call goes on past a refused array, so each one reports its own failure, and the smaller
    // arrays exist although the result is false.
    EXPECT_FALSE(allocate_scene_arrays(scene, false));
    EXPECT_EQ(host.memory_fails, 4); // faces, edges, face_normals, view_face_normals
    EXPECT_TRUE(scene.faces.empty());
    EXPECT_FALSE(scene.vertices.empty());
    EXPECT_FALSE(scene.tex_coords.empty());
}

TEST(ViewBuffers, ResizeTakesTheNewSizeOrKeepsTheOldOneWhenMemoryFails) {
    Scene scene;
    MemoryFailCounter host;
    scene.host = &host;
    set_screen_size(scene, 800, 600); // a 400 x 500 view
    ASSERT_TRUE(allocate_pixel_buffers(scene));
    const uint32_t* old_frame = scene.frame_buffer.data();
    const uint32_t* old_texture = scene.texture_image.data();
    {
        // the new depth buffer (16 x 800 x 800 bytes) cannot be had
        ScopedAllocationGate gate(refuse_from(16 * 800 * 800));
        // The new view would be 800 x 800. The frame buffer is small enough to pass the gate, yet
        // it must not be replaced either: the resize takes effect as a whole or not at all.
        EXPECT_FALSE(resize_view_buffers(scene, 1200, 900));
    }
    EXPECT_EQ(host.memory_fails, 1);
    EXPECT_EQ(scene.render_width, 400);
    EXPECT_EQ(scene.render_height, 500);
    EXPECT_EQ(scene.frame_buffer.data(), old_frame);
    // Four values per pixel, still enough for the 400 x 500 view.
    EXPECT_GE(scene.depth_buffer.capacity(), 4u * 400u * 500u);

    ASSERT_TRUE(resize_view_buffers(scene, 1200, 900));
    EXPECT_EQ(scene.render_width, 800);
    EXPECT_EQ(scene.render_height, 800);
    EXPECT_EQ(scene.view_center[1], 400);
    const size_t pixels = 800 * 800;
    EXPECT_GE(scene.frame_buffer.capacity(), pixels);
    EXPECT_GE(scene.depth_buffer.capacity(), 4 * pixels);
    EXPECT_GE(scene.aux_depth_buffer.capacity(), pixels);
    EXPECT_GE(scene.shadow_mask.capacity(), pixels);
    EXPECT_GE(scene.pick_buffer.capacity(), pixels);
    EXPECT_GE(scene.handle_mask.capacity(), pixels / 4);
    EXPECT_GE(scene.layer_counts.capacity(), pixels);
    EXPECT_EQ(scene.texture_image.data(), old_texture); // the images stay
    // Still the one box from the refused attempt.
    EXPECT_EQ(host.memory_fails, 1);
}

TEST(SceneArrays, ReserveGrowsByAQuarterOnlyWhenTooSmall) {
    MemoryFailCounter host;
    Scene scene;
    scene.host = &host;
    AlignedBuffer<Vec3> buffer;
    ASSERT_TRUE(reserve_or_report(scene, buffer, 100));
    // 100 plus a quarter is 125, so the next request, for 125, fits without a new block.
    EXPECT_EQ(buffer.capacity(), 125u);
    const Vec3* before = buffer.data();
    ASSERT_TRUE(reserve_or_report(scene, buffer, 125));
    EXPECT_EQ(buffer.data(), before);
    // No size is below 0, so this gate refuses every allocation.
    const ScopedAllocationGate gate(refuse_from(0));
    EXPECT_FALSE(reserve_or_report(scene, buffer, 126));
    // A failed growth leaves the buffer empty, not with its old block; a caller must not go on
    // using the old contents.
    EXPECT_TRUE(buffer.empty());
    EXPECT_EQ(host.memory_fails, 1);
}

TEST(ButtonTable, RectanglesStatesAndKeysFollowTheTable) {
    Panel panel;
    const ControlButton& first = panel.button(kRotary);
    EXPECT_EQ(first.x1, 2);
    EXPECT_EQ(first.y2, 20);
    const ControlButton& blank = panel.button(kBlankButton);
    EXPECT_EQ(blank.y1, 222);
    EXPECT_EQ(blank.y2, 240);
    EXPECT_STREQ(blank.label, "          ");
    const ControlButton& last = panel.button(kNormalCare);
    EXPECT_EQ(last.x1, 258);
    EXPECT_EQ(last.y1, 182);
    EXPECT_EQ(last.x2, 340);
    EXPECT_EQ(last.id, 34);
    EXPECT_EQ(panel.render_mode(), 19);
    EXPECT_EQ(panel.state(kApproxTolerance), 1);
    EXPECT_EQ(panel.state(kPipeSegments), 2);
    EXPECT_EQ(panel.button(kZoomOut).second_key, 0x6D);
    EXPECT_STREQ(panel.button(kTexMapping).label, "tex. mapp.");
}
