#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "pipeline/shadow_pass.h"
#include "pipeline/view_clear.h"
#include "raster/texture_triangle.h"
#include "texture/texture_patterns.h"

namespace {

// A 20 x 16 view with a random texture, a ring of shadow faces that overlap
// each other, cross the view's edges and reach column 0, and a frame of
// random pixels and depths, as a frame under motion blur or with garbage
// left from the last frame would hold.
struct ShadowBand {
    Scene scene;
    std::mt19937 random{77};

    ShadowBand() {
        set_screen_size(scene, 420, 116);
        EXPECT_TRUE(allocate_pixel_buffers(scene));
        for (int i = 0; i < kMapEntries; ++i) scene.texture_image[size_t(i)] = uint32_t(random());
        scene.vertex_count = 12;
        scene.face_count = 4;
        EXPECT_TRUE(allocate_scene_arrays(scene, false));
        EXPECT_TRUE(scene.workspace.shadow_points.allocate(12 * sizeof(PackedPoint)));
        const int16_t points[12][2] = {{-5, 2}, {12, 1}, {3, 14}, {0, 4},   {25, 9}, {8, 20},
                                       {2, -3}, {19, 6}, {9, 12}, {-40, 8}, {6, 15}, {1, 3}};
        for (int v = 0; v < 12; ++v)
            scene.workspace.shadow_points.data()[v] = pack_point(points[v][0], points[v][1]);
        for (uint32_t f = 0; f < 4; ++f) scene.faces[f] = {3 * f, 3 * f + 1, 3 * f + 2};
    }
    size_t pixels() const { return size_t(scene.render_width * scene.render_height); }
    void scramble() {
        for (size_t p = 0; p < pixels(); ++p) {
            scene.frame_buffer[p] = uint32_t(random());
            scene.depth_buffer[p] = int32_t(random());
            scene.shadow_mask[p] = uint8_t(random() % 2);
        }
    }
    RasterContext context(ViewClear clear, bool shadow) {
        return {scene,
                kModeShadow,
                1,
                1,
                {scene.frame_buffer.data(), scene.depth_buffer.data(), scene.render_width,
                 scene.render_height},
                clear,
                shadow ? scene.shadow_mask.data() : nullptr};
    }
};

struct Picture {
    std::vector<uint32_t> frame;
    std::vector<int32_t> depth;
    std::vector<uint8_t> mask;
    bool operator==(const Picture&) const = default;
};

Picture picture_of(const Scene& scene, size_t n) {
    return {{scene.frame_buffer.data(), scene.frame_buffer.data() + n},
            {scene.depth_buffer.data(), scene.depth_buffer.data() + n},
            {scene.shadow_mask.data(), scene.shadow_mask.data() + n}};
}

// The band drawn step by step: cleared whole, the background's two texture
// triangles through the depth test, then the shadow darkening in one pass.
void draw_band_step_by_step(const RasterContext& context, RasterBand band) {
    const Scene& scene = context.scene;
    const RasterTarget& target = context.target;
    clear_view_part(target, band, context.clear, kModeShadow);
    const int16_t w = int16_t(target.width), h = int16_t(target.height), z = kBackgroundDepth;
    const TextureCorner top_left = {pack_point(1, 1), z, pack_tex_coord(1, 1)};
    const TextureCorner top_right = {pack_point(w, 1), z, pack_tex_coord(1, 511)};
    const TextureCorner bottom_left = {pack_point(1, h), z, pack_tex_coord(511, 1)};
    const TextureCorner bottom_right = {pack_point(w, h), z, pack_tex_coord(511, 511)};
    const uint32_t* texture = scene.texture_image.data();
    fill_texture_triangle(top_left, top_right, bottom_left, band, texture, target);
    fill_texture_triangle(top_right, bottom_right, bottom_left, band, texture, target);
    if (context.shadow_mask) draw_object_shadow(context, 0, band);
}

// draw_shadow_band over `band` from the buffers as scramble() leaves them
// equals the step-by-step band from the same buffers.
void expect_band_as_step_by_step(ShadowBand& t, ViewClear clear, bool shadow, RasterBand band) {
    t.scramble();
    const Picture left = picture_of(t.scene, t.pixels());
    draw_band_step_by_step(t.context(clear, shadow), band);
    const Picture expected = picture_of(t.scene, t.pixels());
    std::copy(left.frame.begin(), left.frame.end(), t.scene.frame_buffer.data());
    std::copy(left.depth.begin(), left.depth.end(), t.scene.depth_buffer.data());
    std::copy(left.mask.begin(), left.mask.end(), t.scene.shadow_mask.data());
    draw_shadow_band(t.context(clear, shadow), 0, band);
    EXPECT_TRUE(picture_of(t.scene, t.pixels()) == expected)
        << clear.frame << shadow << " rows " << band.top << " to " << band.bottom;
}

} // namespace

// With and without the motion blur's kept picture, with and without the
// shadow, in bands that start at row 0 and below it, the background drawn
// and copied from the kept image: the band's pixels, depths and marks are
// those of the step-by-step band, whatever was left in the buffers.
TEST(ShadowBand, EqualsClearBackgroundAndShadowInTurn) {
    ShadowBand t;
    const int h = t.scene.render_height;
    const RasterBand bands[] = {
        {0, int16_t(h), 0, 20}, {0, 1, 0, 20}, {1, 7, 0, 20}, {7, int16_t(h), 0, 20}};
    for (const bool kept : {false, true}) {
        if (kept) {
            prepare_shadow_background(t.scene, t.context({}, false).target);
            ASSERT_TRUE(t.scene.workspace.background.ready);
        }
        for (const ViewClear clear : {ViewClear{true, true}, ViewClear{true, false}})
            for (const bool shadow : {true, false})
                for (const RasterBand& band : bands)
                    expect_band_as_step_by_step(t, clear, shadow, band);
    }
}

// A change of the texture leaves the kept image out until it is drawn again
// from the new texture.
TEST(ShadowBand, KeptBackgroundFollowsTheTexture) {
    ShadowBand t;
    const RasterTarget target = t.context({}, false).target;
    const RasterBand whole = {0, int16_t(t.scene.render_height), 0, 20};
    prepare_shadow_background(t.scene, target);
    fill_texture_xor(t.scene);
    expect_band_as_step_by_step(t, {true, true}, true, whole);
    prepare_shadow_background(t.scene, target);
    ASSERT_TRUE(t.scene.workspace.background.ready);
    expect_band_as_step_by_step(t, {true, true}, true, whole);
}
