/*
 * Draws status and statistics text through the app and compares what reaches a recorded window
 * with a picture built separately by draw_text. Each test owns a SmallApp, whose constructor
 * connects the platform, sizes the scene, allocates the two bitmaps and opens the window, so
 * nothing carries over between tests. window_region reads the window back in the same row order as
 * the bitmaps, so the two can be compared directly.
 */
#include <gtest/gtest.h>

#include <vector>

#include "app/app.h"
#include "app/text.h"
#include "test_platform.h"

namespace {

// An app with just the bitmaps of the status strip and the statistics.
struct SmallApp {
    // Declared before app, which keeps a pointer to it, so it is destroyed after app.
    RecordingPlatform platform{640, 480};
    App app;
    SmallApp() {
        app.platform = &platform;
        set_screen_size(app.scene, 640, 480);
        app.scene.status_strip.allocate(4 * kStatusWidth * kStatusHeight);
        app.scene.stats_bitmap.allocate(4 * kStatsWidth * kStatsHeight);
        // The window is 30 rows taller than the 480-row screen.
        platform.create_window("test", 640, 510);
    }
};

// Row by row from the top left. The region must lie inside the window, because pixel() indexes
// without a bounds check.
std::vector<uint32_t> window_region(RecordingPlatform& p, int x, int y, int w, int h) {
    std::vector<uint32_t> out;
    for (int row = y; row < y + h; ++row)
        for (int col = x; col < x + w; ++col) out.push_back(p.pixel(col, row));
    return out;
}

TEST(Statistics, DrawsTheThreeCountsUnderTheirLabelsAndShowsThemBelowThePanel) {
    SmallApp s;
    s.app.scene.edge_count = 4294967;
    s.app.scene.face_count = 8;
    s.app.scene.vertex_count = 6;
    // The expected picture starts as all 0, so this pixel makes the comparison fail if drawing
    // does not clear the bitmap.
    s.app.scene.stats_bitmap[0] = 0x123456; // cleared first
    draw_statistics(s.app);

    std::vector<uint32_t> expected(kStatsWidth * kStatsHeight, 0);
    const struct {
        int y;
        const char* text;
    } lines[] = {{2, "Unique edges:"}, {19, "4294967"}, {36, "Faces"}, {53, "8"},
                 {70, "Vertices"},     {87, "6"}};
    // The lines are 17 rows apart and a glyph is 16 rows high, which leaves one free row between
    // them.
    for (const auto& line : lines)
        draw_text(5, line.y, kGlyphFont, kStatsWidth, kStatsHeight, line.text, expected.data());
    const std::vector<uint32_t> drawn(s.app.scene.stats_bitmap.data(),
                                      s.app.scene.stats_bitmap.data() + expected.size());
    EXPECT_EQ(drawn, expected);
    EXPECT_EQ(window_region(s.platform, s.app.scene.render_width, 250, kStatsWidth, kStatsHeight),
              expected);
}

TEST(Progress, ReplacesTheStripWithTheMessageAndShowsItAtFiveFive) {
    SmallApp s;
    // One character longer than the next message, so its last dot would stay visible if the strip
    // were not cleared.
    show_progress(s.app, "Calculating edges ..");
    show_progress(s.app, "Do triangulation ..");

    std::vector<uint32_t> expected(kStatusWidth * kStatusHeight, 0);
    draw_text(5, 5, kGlyphFont, kStatusWidth, kStatusHeight, "Do triangulation ..",
              expected.data());
    // The strip sits at (5, 5) in the window and the text at (5, 5) in the strip, so the first
    // glyph starts at window pixel (10, 10).
    EXPECT_EQ(window_region(s.platform, 5, 5, kStatusWidth, kStatusHeight), expected);
}

TEST(Progress, SceneOperationsReachTheStripThroughTheHost) {
    SmallApp s;
    scene_progress(s.app.scene, "Remove unused vertices ..");
    bool ink = false;
    // Row 15 is the sixth row of the glyphs, which start at row 10; one white pixel is enough to
    // show that the text arrived.
    for (int x = 10; x < 200; ++x) ink |= s.platform.pixel(x, 15) == 0xFFFFFFu;
    EXPECT_TRUE(ink);
    scene_message(s.app.scene, "Memory fail.", true);
    // ASSERT, because the next lines read element 0.
    ASSERT_EQ(s.platform.messages.size(), 1u);
    EXPECT_EQ(s.platform.messages[0], "Memory fail.");
    EXPECT_TRUE(s.platform.error_icons[0]);
}

} // namespace
