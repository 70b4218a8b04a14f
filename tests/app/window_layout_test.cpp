#include "app/window_layout.h"

#include <gtest/gtest.h>

#include <vector>

#include "app/frame_loop.h"
#include "app/startup.h"
#include "fake_platform.h"
#include "started_app.h"

namespace {

// A started program that gets window messages.
struct Started : StartedOn<FakePlatform> {
    void resize(int client_width, int client_height) {
        WindowMessage m;
        m.kind = MessageKind::kResize;
        m.width = client_width;
        m.height = client_height;
        process_message(app, m);
    }
    void key(uint32_t k) {
        WindowMessage m;
        m.kind = MessageKind::kKeyDown;
        m.key = k;
        process_message(app, m);
    }
};

} // namespace

TEST(Resize, DerivesTheLayoutAgainAndKeepsTheObjectAndEverySetting) {
    Started s;
    Scene& scene = s.app.scene;
    s.key(kVkSpace);                           // "dr. model" 19 -> 20
    s.key(kVkF1 + 2);                          // zoom in
    s.key(kVkF1 + 5);                          // "bumps" to "tex "
    s.app.input.tex_area_corner_a[0] = 300.0f; // inside the old view, outside the new
    const float zoom = scene.zoom_scale;
    const std::vector<uint32_t> shade(scene.shade_map.data(), scene.shade_map.data() + kMapEntries);

    s.resize(1001, 531); // client 1001 x 531: screen 1000 x 500, view 600 x 400
    EXPECT_EQ(scene.screen_width, 1000);
    EXPECT_EQ(scene.screen_height, 500);
    EXPECT_EQ(scene.render_width, 600);
    EXPECT_EQ(scene.render_height, 400);
    EXPECT_EQ(scene.view_center[0], 300);
    EXPECT_EQ(scene.view_center[1], 200);
    EXPECT_GE(scene.frame_buffer.capacity(), 600u * 400u);
    EXPECT_GE(scene.depth_buffer.capacity(), 4u * 600u * 400u);
    EXPECT_GE(scene.pick_buffer.capacity(), 4u * 600u * 400u);
    EXPECT_GE(scene.handle_mask.bytes(), 600u * 400u / 4u);
    EXPECT_EQ(s.app.input.drag_upper[0], 594);
    EXPECT_EQ(s.app.input.drag_upper[1], 394);
    // corner b was at the view's corner and follows it; corner a stays inside
    EXPECT_EQ(s.app.input.tex_area_corner_b[0], 593.0f);
    EXPECT_EQ(s.app.input.tex_area_corner_b[1], 393.0f);
    EXPECT_EQ(s.app.input.tex_area_corner_a[0], 300.0f);
    EXPECT_EQ(scene.zoom_scale, zoom);
    EXPECT_EQ(s.app.panel.render_mode(), 20);
    EXPECT_EQ(s.app.panel.state(kBumps), 1);
    EXPECT_EQ(scene.vertex_count, 3);
    EXPECT_EQ(std::vector<uint32_t>(scene.shade_map.data(), scene.shade_map.data() + kMapEntries),
              shade);

    // the next frame shows the view, the panel and the statistics at their new places
    s.platform.presents.clear();
    RunControl control;
    control.frame_limit = 1;
    run_frame_loop(s.app, control);
    const auto shown = [&](int w, int h, int x, int y) {
        for (const FakePlatform::Present& p : s.platform.presents)
            if (p.width == w && p.height == h && p.x == x && p.y == y) return true;
        return false;
    };
    EXPECT_TRUE(shown(600, 400, 0, kStripHeight));
    EXPECT_TRUE(shown(kPanelWidth, kPanelHeight, 600, 0));
    EXPECT_TRUE(shown(kStatsWidth, kStatsHeight, 600, 250));
}

TEST(Resize, KeepsAMovedCornerInsideTheViewAndLimitsTheSize) {
    const struct {
        int client_width, client_height;
        int screen_width, screen_height;
    } cases[] = {
        {300, 90, 700, 500},      // below the smallest layout: the smallest
        {9000, 9000, 8192, 8192}, // above the largest --screen size
        {800, 630, 800, 600},     // the same size: nothing changes
    };
    for (const auto& c : cases) {
        Started s;
        s.app.input.tex_area_corner_b[0] = 350.0f;
        s.app.input.tex_area_corner_b[1] = 20.0f;
        s.resize(c.client_width, c.client_height);
        const Scene& scene = s.app.scene;
        EXPECT_EQ(scene.screen_width, c.screen_width) << c.client_width;
        EXPECT_EQ(scene.screen_height, c.screen_height) << c.client_width;
        const float* b = s.app.input.tex_area_corner_b;
        EXPECT_EQ(b[0], std::min(350.0f, float(s.app.input.drag_upper[0]))) << c.client_width;
        EXPECT_EQ(b[1], std::min(20.0f, float(s.app.input.drag_upper[1]))) << c.client_width;
    }
}
