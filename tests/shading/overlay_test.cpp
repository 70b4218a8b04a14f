/*
 * Draws edit markers, normals, the texture area and patch nets into a small view and reads the
 * result back pixel by pixel. A test builds a scene, writes view positions straight into its
 * arrays, skipping any transform, calls one drawing function and then looks at the frame buffer,
 * the pick buffer or the handle mask. Most expectations sit on the border margins, where moving a
 * point by one pixel decides whether a marker or line appears. The checks rely on a new frame
 * buffer reading 0 where nothing was drawn.
 */
#include <gtest/gtest.h>

#include "core/scene.h"
#include "shading/edit_markers.h"
#include "shading/normal_overlay.h"
#include "shading/overlay_marker.h"
#include "shading/patch_overlay.h"
#include "shading/tex_area_overlay.h"

namespace {

// A 160 x 120 view whose object arrays hold `vertices` vertices and `faces`
// faces; the caller sets the view positions.
struct OverlayScene {
    Scene scene;
    OverlayScene(int vertices, int faces) {
        // The view is 400 pixels narrower and 100 lower than the screen, so 560 x 220 leaves 160 x
        // 120.
        set_screen_size(scene, 560, 220);
        allocate_pixel_buffers(scene);
        // The counts go in before allocate_scene_arrays, which is handed no sizes of its own.
        scene.vertex_count = vertices;
        scene.face_count = faces;
        allocate_scene_arrays(scene, false);
    }
    int width() const { return scene.render_width; }
    uint32_t pixel(int x, int y) const {
        return scene.frame_buffer[size_t(y) * size_t(width()) + size_t(x)];
    }
    uint32_t pick(int x, int y) const {
        return scene.pick_buffer[size_t(y) * size_t(width()) + size_t(x)];
    }
    // The columns of row y in colour c, as [first, last], or {-1, -1}.
    std::pair<int, int> columns(int y, uint32_t c) const {
        // Pixels of other colours between the two ends go unnoticed: the result gives the extent
        // of the colour, not proof of an unbroken run.
        int first = -1, last = -1;
        for (int x = 0; x < width(); ++x) {
            if (pixel(x, y) != c) continue;
            if (first < 0) first = x;
            last = x;
        }
        return {first, last};
    }
};

} // namespace

// A marker is a 6 x 6 square from 3 pixels before its centre to 2 after it, so a vertex at x = 5
// covers columns 2 to 7. Vertices and faces are drawn from x = 5, edges from x = 6, while on the
// right x = w - 5 is still accepted for vertices and edges.
TEST(EditMarkers, KeepTheirMarginFromTheViewBorder) {
    const int w = 160, h = 120;
    const struct {
        int kind;
        float x, y;
        int first; // first marker column, -1 when not drawn
    } cases[] = {
        {kEditMeshVertex, 4, 60, -1},     {kEditMeshVertex, 5, 60, 2},
        {kEditMeshVertex, w - 4, 60, -1}, {kEditMeshVertex, w - 5, 60, w - 8},
        {kEditMeshVertex, 50, 4, -1},     {kEditMeshVertex, 50, h - 4, -1},
        {kEditMeshVertex, 4.4f, 60, -1},  {kEditMeshVertex, 4.6f, 60, 2}, // rounded first
        {kEditMeshEdge, 5, 60, -1},       {kEditMeshEdge, 6, 60, 3},
        {kEditMeshEdge, 50, 5, -1},       {kEditMeshEdge, w - 5, 60, w - 8},
        {kEditMeshFace, 5, 60, 2},        {kEditMeshFace, 4, 60, -1},
    };
    for (const auto& c : cases) {
        OverlayScene t(3, 1);
        ASSERT_EQ(t.width(), w);
        // one face and one edge whose vertices all sit at the point
        for (int i = 0; i < 3; ++i) t.scene.view_vertices[size_t(i)] = {c.x, c.y, 0.0f};
        // With the corners on one point, the edge's middle and the face's centre fall there too,
        // so the same x and y serve all three kinds.
        t.scene.faces[0] = {0, 1, 2};
        t.scene.edges[0] = {1, 2};
        t.scene.edge_count = 1;
        // Three counted vertices would put three markers with different ids on the same pixels;
        // one keeps the expected id at 1.
        t.scene.vertex_count = c.kind == kEditMeshVertex ? 1 : 3;
        // Ids of 77 outside the marker must turn into 0, which shows that drawing clears the pick
        // buffer first.
        std::fill_n(t.scene.pick_buffer.data(), size_t(w * h), 77u); // last frame's ids
        draw_edit_markers(t.scene, c.kind);
        const int row = int(std::nearbyint(c.y));
        const auto [first, last] = t.columns(row, kMarkerColour);
        EXPECT_EQ(first, c.first) << c.kind << " " << c.x << " " << c.y;
        if (c.first < 0) continue;
        EXPECT_EQ(last, c.first + 5);
        // The four lookups take the top left and bottom right corners of the square, then one
        // pixel past its right and lower sides.
        EXPECT_EQ(t.pick(first, row - 3), 1u); // id of element 0 is 1
        EXPECT_EQ(t.pick(last, row + 2), 1u);
        EXPECT_EQ(t.pick(last + 1, row), 0u);
        EXPECT_EQ(t.pick(first, row + 3), 0u);
    }
}

TEST(EditMarkers, EachVertexGetsItsIndexPlusOne) {
    OverlayScene t(3, 0);
    t.scene.view_vertices[0] = {20, 20, 0};
    t.scene.view_vertices[1] = {40, 30, 0};
    t.scene.view_vertices[2] = {60, 50, 0};
    draw_edit_markers(t.scene, kEditMeshVertex);
    EXPECT_EQ(t.pick(20, 20), 1u);
    EXPECT_EQ(t.pick(40, 30), 2u);
    EXPECT_EQ(t.pick(60, 50), 3u);
    // Ids start at 1 so that 0 can mean no element, as here between the first two markers.
    EXPECT_EQ(t.pick(30, 20), 0u);
}

// Normals are 30 pixels long. From x = w - 34 the tip lands on w - 4 and the line is drawn; one
// pixel further right it is dropped. Upwards, a tip at y = 5 passes and one at y = 4 does not.
TEST(NormalOverlay, NormalLeavingTheMarginByOnePixelIsNotDrawn) {
    const int w = 160;
    const struct {
        bool faces;
        Vec3 at, normal;
        bool drawn;
    } cases[] = {
        {false, {w - 34, 60, 0}, {1, 0, 0}, true}, // tip at x = W - 4
        {false, {w - 33, 60, 0}, {1, 0, 0}, false},
        {false, {50, 34, 0}, {0, -1, 0}, false}, // tip at y = 4
        {false, {50, 35, 0}, {0, -1, 0}, true},
        {true, {w - 34, 60, 0}, {1, 0, 0}, true},
        {true, {w - 33, 60, 0}, {1, 0, 0}, false},
        {true, {5, 60, 0}, {0, 1, 0}, true}, // from x = 5
        {true, {4, 60, 0}, {0, 1, 0}, false},
    };
    for (const auto& c : cases) {
        OverlayScene t(3, 1);
        // Equal vertices make the centroid the same point, so one set of positions serves both the
        // vertex and the face variant.
        for (int i = 0; i < 3; ++i) {
            t.scene.view_vertices[size_t(i)] = c.at;
            t.scene.view_normals[size_t(i)] = c.normal;
        }
        t.scene.faces[0] = {0, 1, 2};
        t.scene.view_face_normals[0] = c.normal;
        if (c.faces) {
            draw_face_normals(t.scene);
        } else {
            draw_vertex_normals(t.scene);
        }
        const int x = int(c.at.x), y = int(c.at.y);
        // a span leaves out its right end: look one pixel short of the tip
        const int tip_x = x + int(29 * c.normal.x), tip_y = y + int(29 * c.normal.y);
        // A refused normal must leave its start black as well: the line is dropped whole, not
        // clipped at the margin.
        const uint32_t cyan = c.drawn ? kNormalColour : 0u;
        EXPECT_EQ(t.pixel(x, y), cyan) << c.faces << " " << c.at.x << " " << c.at.y;
        EXPECT_EQ(t.pixel(tip_x, tip_y), cyan);
    }
}

TEST(TexAreaOverlay, OutlineAndHandlesWithTheirCornersBits) {
    OverlayScene t(1, 0);
    // With all bits set beforehand, a cleared bit can come only from the drawing call.
    std::fill_n(t.scene.handle_mask.data(), t.scene.handle_mask.capacity(), uint8_t(0xFF));
    const float a[2] = {10.0f, 12.0f}, b[2] = {100.0f, 80.0f};
    draw_tex_area(t.scene, {a, b});
    const auto p = [&](int x, int y) { return size_t(y * t.width() + x); };
    // The corners (10, 12) and (100, 80) span a rectangle: the first two pixels lie on its top and
    // right sides, the third inside, which stays unfilled.
    EXPECT_EQ(t.pixel(50, 12), kTexAreaColour);
    EXPECT_EQ(t.pixel(100, 50), kTexAreaColour);
    EXPECT_EQ(t.pixel(50, 50), 0u);
    // Handle A covers 10 - 3 to 10 + 2 across and 12 - 3 to 12 + 2 down, and carries its own bit
    // without B's.
    for (int y = 9; y <= 14; ++y) {
        for (int x = 7; x <= 12; ++x) {
            EXPECT_EQ(t.pixel(x, y), kMarkerColour);
            EXPECT_TRUE(handle_marked(t.scene, p(x, y), kTexAreaHandleA)) << x << " " << y;
            EXPECT_FALSE(handle_marked(t.scene, p(x, y), kTexAreaHandleB)) << x << " " << y;
        }
    }
    EXPECT_TRUE(handle_marked(t.scene, p(97, 77), kTexAreaHandleB));
    EXPECT_TRUE(handle_marked(t.scene, p(102, 82), kTexAreaHandleB));
    EXPECT_FALSE(handle_marked(t.scene, p(103, 82), kTexAreaHandleB));
    EXPECT_FALSE(handle_marked(t.scene, p(13, 12), kTexAreaHandleA)); // the old bits are gone
}

TEST(TexAreaOverlay, CornerFivePixelsFromTheBorderGetsNoHandle) {
    OverlayScene t(1, 0);
    const float a[2] = {5.0f, 40.0f}, b[2] = {6.0f, 60.0f};
    draw_tex_area(t.scene, {a, b});
    EXPECT_EQ(t.pixel(5, 40), kTexAreaColour);
    EXPECT_FALSE(handle_marked(t.scene, size_t(40 * t.width() + 5), kTexAreaHandleA));
    // At x = 6 the handle appears and fills columns 3 to 8, while the corner at x = 5 keeps its
    // outline pixel but gets no handle.
    EXPECT_EQ(t.columns(60, kMarkerColour), std::make_pair(3, 8));
}

TEST(PatchOverlay, NetSegmentWithAnEndAtZeroIsNotDrawn) {
    // a 4 x 4 net of points 10 pixels apart from (x0, 20); slot s is point s
    const struct {
        float x0;
        bool first_column_drawn;
    } cases[] = {{1.0f, true}, {0.0f, false}, {0.4f, false}};
    for (const auto& c : cases) {
        OverlayScene t(1, 0);
        std::vector<Vec3> view(16);
        std::array<uint16_t, 16> patch;
        for (uint16_t s = 0; s < 16; ++s) {
            // Slots run along the rows: slot 6 has column 2 and row 1, so it sits at (x0 + 20,
            // 30).
            view[s] = {c.x0 + 10.0f * float(s % 4), 20.0f + 10.0f * float(s / 4), 0.0f};
            patch[s] = s;
        }
        draw_patch_net(t.scene, patch, view);
        // the column segment of slots 0 and 4 runs down x = x0
        EXPECT_EQ(t.pixel(int(std::nearbyint(c.x0)), 25) == kNetColour, c.first_column_drawn)
            << c.x0;
        EXPECT_EQ(t.pixel(int(c.x0) + 10, 25), kNetColour) << c.x0; // the next column
        // This pixel lies between slots 13 and 14, neither at zero, so the segment survives even
        // when slot 12 next to it is on the border.
        EXPECT_EQ(t.pixel(int(c.x0) + 15, 50), kNetColour) << c.x0; // the last row
    }
}

TEST(PatchOverlay, PointMarkersAtXFiveAreNotDrawnAndTheFirstPointGetsIdOne) {
    OverlayScene t(1, 0);
    std::vector<Vec3> view = {{6, 40, 0}, {5, 60, 0}, {50, 80, 0}};
    // Point 2 fills fourteen slots and the patch is listed twice, yet its id stays 3: ids follow
    // the point index, not the slot or patch.
    const std::array<uint16_t, 16> patch = {0, 1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2};
    const std::array<uint16_t, 16> patches[] = {patch, patch};
    draw_patch_points(t.scene, patches, view);
    EXPECT_EQ(t.columns(40, kMarkerColour), std::make_pair(3, 8));
    EXPECT_EQ(t.pick(3, 37), 1u);
    EXPECT_EQ(t.columns(60, kMarkerColour), std::make_pair(-1, -1));
    EXPECT_EQ(t.pick(5, 60), 0u);
    EXPECT_EQ(t.pick(50, 80), 3u);
}

TEST(NormalOverlay, FaceNormalStartsAtTheCentroid) {
    OverlayScene t(3, 1);
    t.scene.view_vertices[0] = {40, 40, 5};
    t.scene.view_vertices[1] = {70, 40, -9};
    t.scene.view_vertices[2] = {40, 70, 1};
    t.scene.faces[0] = {0, 1, 2};
    t.scene.view_face_normals[0] = {0, 1, 0};
    draw_face_normals(t.scene);
    // The centroid is ((40 + 70 + 40) / 3, (40 + 40 + 70) / 3) = (50, 50). Going down, the line
    // includes its tip at y = 80, unlike the horizontal spans above.
    for (int y = 50; y <= 80; ++y) EXPECT_EQ(t.pixel(50, y), kNormalColour) << y;
    EXPECT_EQ(t.pixel(50, 49), 0u);
    EXPECT_EQ(t.pixel(50, 81), 0u);
    EXPECT_EQ(t.pixel(40, 60), 0u);
}
