#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/failure_gate.h"
#include "mesh/mesh_fixtures.h"
#include "mesh/prepare_object.h"
#include "pipeline/motion_blur.h"
#include "pipeline/render_frame.h"
#include "pipeline/tile_stage.h"

namespace {

// Records the message boxes shown.
struct RecordingHost : SceneHost {
    std::vector<std::string> messages;
    void message_box(const char* text, bool) override { messages.push_back(text); }
    void show_progress(const char*) override {}
    void blank_progress() override {}
};

// A 160 x 120 view on the sphere, zoomed so that faces cross tiles and the
// view's edges, with a texture of the test's own; the first `repeated` faces
// are there twice, so that each pixel they cover meets four or more.
void set_up(Scene& scene, RecordingHost& host, size_t repeated = 0) {
    scene.host = &host;
    set_screen_size(scene, 560, 220);
    ASSERT_TRUE(allocate_pixel_buffers(scene));
    for (uint32_t i = 0; i < uint32_t(kMapEntries); ++i)
        scene.texture_image[i] = (i * 2654435761u) >> 8 | ((i >> 4) & 1 ? 0x00404040u : 0u);
    MeshArrays sphere = make_sphere_mesh(12, 18);
    const std::vector<Face> first(sphere.faces.begin(),
                                  sphere.faces.begin() + std::ptrdiff_t(repeated));
    sphere.faces.insert(sphere.faces.end(), first.begin(), first.end());
    ASSERT_TRUE(load_mesh(scene, sphere));
    prepare_object(scene, kMapPlaneXY, false);
    scene.zoom_scale = 75.0f;
    scene.angle_y = 23;
    scene.angle_x = 41;
}

std::vector<uint32_t> render(Scene& scene, int mode, int threads, bool blur = false) {
    Panel panel;
    panel.button(kDrawModel).state = uint8_t(mode);
    panel.button(kMotionBlur).state = blur ? kOn : kOff;
    scene.raster_threads = threads;
    render_frame(scene, panel);
    const size_t n = size_t(scene.render_width * scene.render_height);
    return {scene.frame_buffer.data(), scene.frame_buffer.data() + n};
}

class TileModes : public testing::TestWithParam<int> {};

} // namespace

// One tile is the order of a single frame thread: the pre-pass over every
// face, then the shading over every face. Any other number of tiles, each
// with its own pre-pass, and the faces in reverse order give the same pixels.
TEST_P(TileModes, PictureIsTheSameForAnyTileCountAndFaceOrder) {
    const int mode = GetParam();
    Scene scene;
    RecordingHost host;
    set_up(scene, host);
    const std::vector<uint32_t> one = render(scene, mode, 1);
    const size_t drawn =
        size_t(std::count_if(one.begin(), one.end(), [](uint32_t p) { return p != 0; }));
    EXPECT_GT(drawn, one.size() / 2);
    for (int threads : {2, 3, 4, 7, 16}) {
        EXPECT_EQ(render(scene, mode, threads), one) << threads << " workers";
    }
    std::reverse(scene.faces.data(), scene.faces.data() + scene.face_count);
    EXPECT_EQ(render(scene, mode, 4), one) << "faces reversed";
    EXPECT_TRUE(host.messages.empty());
}

INSTANTIATE_TEST_SUITE_P(PerPixelModes, TileModes, testing::Range(15, 21));

// Tiles are whole rows, in order, and together cover the view once.
TEST(TileStage, TilesAreWholeRowsCoveringTheView) {
    for (int tiles : {1, 3, 7, 60}) {
        int next_row = 0;
        for (int k = 0; k < tiles; ++k) {
            const RasterBand b = tile_band(tiles, k, 1520, 980);
            EXPECT_EQ(b.top, next_row) << k << " of " << tiles;
            EXPECT_GT(b.bottom, b.top) << k << " of " << tiles;
            EXPECT_EQ(b.left, 0);
            EXPECT_EQ(b.right, 1520);
            next_row = b.bottom;
        }
        EXPECT_EQ(next_row, 980) << tiles << " tiles";
    }
}

// Workers or the cache ask for more tiles, whichever asks more, and never
// more than the rows.
TEST(TileStage, TileCountServesTheWorkersAndTheCache) {
    struct Case {
        int workers, width, height, tiles;
    };
    for (const Case& c : {Case{1, 160, 120, 1}, Case{3, 160, 120, 24}, Case{7, 160, 120, 56},
                          Case{1, 1520, 980, 23}, Case{2, 1520, 980, 23}, Case{4, 1520, 980, 32},
                          Case{15, 1520, 980, 120}, Case{16, 160, 20, 20}}) {
        EXPECT_EQ(tile_count(c.workers, c.width, c.height), c.tiles)
            << c.workers << " workers, " << c.width << " x " << c.height;
    }
}

// No fragment at all is no allocation failure: nothing drawn, no message.
TEST(DepthPeeling, FrameWithoutFragmentsDrawsNothingAndShowsNoMessage) {
    Scene scene;
    RecordingHost host;
    set_up(scene, host);
    scene.view_center[0] = -5000; // the object lies far left of the view
    const std::vector<uint32_t> frame = render(scene, 20, 4);
    EXPECT_TRUE(std::all_of(frame.begin(), frame.end(), [](uint32_t p) { return p == 0; }));
    EXPECT_TRUE(host.messages.empty());
}

// The store is kept from frame to frame and grows when a frame needs more
// (the faces twice: more of them meet a pixel than are kept without it).
TEST(DepthPeeling, LayerStoreIsReusedAndGrown) {
    Scene scene;
    RecordingHost host;
    set_up(scene, host, 216);
    scene.zoom_scale = 30.0f;
    const std::vector<uint32_t> small = render(scene, 20, 4);
    const float* store = scene.workspace.layer_store.data();
    const size_t capacity = scene.workspace.layer_store.capacity();
    EXPECT_EQ(render(scene, 20, 4), small);
    EXPECT_EQ(scene.workspace.layer_store.data(), store);
    scene.zoom_scale = 75.0f;
    render(scene, 20, 4);
    EXPECT_GT(scene.workspace.layer_store.capacity(), capacity);
    EXPECT_TRUE(host.messages.empty());
}

// A store that cannot grow: "Memory fail." and nothing drawn, also where
// tiles that fit the last frame's store were peeled before the others were
// counted.
TEST(DepthPeeling, StoreThatCannotGrowShowsMemoryFailAndDrawsNothing) {
    Scene scene;
    RecordingHost host;
    set_up(scene, host, 216);
    scene.zoom_scale = 60.0f; // a store that holds the first tiles of the next frame
    render(scene, 20, 4);
    scene.zoom_scale = 75.0f;
    std::vector<uint32_t> frame;
    {
        const ScopedAllocationGate gate(refuse_from(1));
        frame = render(scene, 20, 4);
    }
    EXPECT_TRUE(std::all_of(frame.begin(), frame.end(), [](uint32_t p) { return p == 0; }));
    EXPECT_EQ(host.messages, std::vector<std::string>{kMemoryFailMessage});
}

// With "mot. blur" on the tiles do not clear the picture: a store that cannot
// grow leaves the blurred last frame as it was, though the tiles without the
// repeated faces would fit in the kept fragments.
TEST(DepthPeeling, StoreThatCannotGrowUnderMotionBlurAddsNothing) {
    Scene scene;
    RecordingHost host;
    set_up(scene, host, 108); // the faces of the top three rings twice
    scene.zoom_scale = 60.0f; // a store too small for the next frame
    std::vector<uint32_t> blurred = render(scene, 20, 4);
    scene.zoom_scale = 75.0f;
    motion_blur(blurred.data(), scene.render_width, scene.render_height);
    std::vector<uint32_t> frame;
    {
        const ScopedAllocationGate gate(refuse_from(1));
        frame = render(scene, 20, 4, true);
    }
    EXPECT_EQ(frame, blurred);
    EXPECT_EQ(host.messages, std::vector<std::string>{kMemoryFailMessage});
}

// The tiles of modes 17 to 19 whose fragments do not fit the kept ones (the
// top three rings' faces twice: four layers) draw, after the pre-pass over
// their faces, what the next frame draws there, when they wait and take the
// pre-pass and the fill from the start; the other tiles draw through their
// kept ones.
TEST(TileStage, TilesThatDoNotKeepTheirFragmentsDrawAsTheNextFrame) {
    for (int mode : {kModeGlass, kModeGlassTexture, kModeWeighted}) {
        Scene scene;
        RecordingHost host;
        set_up(scene, host, 108);
        const std::vector<uint32_t> first = render(scene, mode, 4);
        EXPECT_EQ(render(scene, mode, 4), first) << "mode " << mode;
        EXPECT_TRUE(host.messages.empty());
    }
}
