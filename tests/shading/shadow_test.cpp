/*
 * Checks the shadow pass from the triangle fill up to projection, spot lighting and the textured
 * background. Fill tests paint a tiny canvas and compare it with single triangles, or compare the
 * one-pass fill with marking followed by darkening. The mask holds one byte per pixel and is what
 * keeps overlapping triangles from darkening a pixel twice. Projection and lighting are checked
 * against hand-worked values first, and then the four-lane versions must agree with the one-vertex
 * versions exactly. Random inputs use fixed seeds, so a failing round can be repeated.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "core/raster_types.h"
#include "pipeline/shadow_pass.h"
#include "raster/shadow_fill.h"
#include "shading/shadow_projection.h"
#include "shading/spot_light.h"

namespace {

// A 12 x 10 picture in one colour with an empty mask, 120 entries each; a change of size must
// change both vectors too.
struct ShadowCanvas {
    int width = 12, height = 10;
    std::vector<uint32_t> frame = std::vector<uint32_t>(120, 0x00C8C864);
    std::vector<uint8_t> mask = std::vector<uint8_t>(120, 0);
    // The target points into this canvas's own vectors, so the canvas must outlive it. The depth
    // pointer is null because the shadow fill is run here without a depth buffer.
    RasterTarget target() { return {frame.data(), nullptr, width, height}; }
    uint32_t pixel(int x, int y) const { return frame[size_t(y * width + x)]; }
};

// Channels 0xC8, 0xC8, 0x64 are 200, 200, 100; less 175 they become 25, 25 and 0, which is
// 0x191900.
constexpr uint32_t kLit = 0x00C8C864, kShadowed = 0x00191900;

} // namespace

TEST(ShadowTriangle, OverlappingTrianglesDarkenAPixelOnce) {
    const PackedPoint first[3] = {pack_point(0, 0), pack_point(11, 0), pack_point(0, 8)};
    const PackedPoint second[3] = {pack_point(2, 2), pack_point(12, 3), pack_point(1, 10)};
    // The solo canvases record what each triangle covers alone, so the shared one can be compared
    // with their union without stating any edge rule here.
    ShadowCanvas both, alone_first, alone_second;
    for (ShadowCanvas* c : {&both, &alone_first})
        draw_shadow_triangle(first[0], first[1], first[2], c->target(), c->mask.data());
    for (ShadowCanvas* c : {&both, &alone_second})
        draw_shadow_triangle(second[0], second[1], second[2], c->target(), c->mask.data());
    // 100 - 175 stops at 0; a pixel under both triangles is darkened once
    int overlap = 0;
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 12; ++x) {
            const bool a = alone_first.pixel(x, y) != kLit, b = alone_second.pixel(x, y) != kLit;
            overlap += a && b;
            EXPECT_EQ(both.pixel(x, y), a || b ? kShadowed : kLit) << x << "," << y;
            EXPECT_EQ(both.mask[size_t(y * 12 + x)], a || b ? 1 : 0) << x << "," << y;
        }
    // Guards the test itself: without a real overlap, the darken-once check would pass without
    // proving anything.
    EXPECT_GT(overlap, 10);
    // The first triangle has a whole side on row 0, yet that row stays lit, since the fill leaves
    // out row 0.
    for (int x = 0; x < 12; ++x) EXPECT_EQ(both.pixel(x, 0), kLit) << "row 0, " << x;
}

TEST(ShadowTriangle, FarSaturatedPointsAreClippedToTheView) {
    ShadowCanvas c;
    // The slanted side moves about 2 columns per row, so at row 9 it is still near x = -32754.
    // Rows 2 to 9 must therefore be dark across all 12 columns.
    draw_shadow_triangle(pack_point(-32768, 2), pack_point(32767, 2), pack_point(32767, 32767),
                         c.target(), c.mask.data());
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 12; ++x) EXPECT_EQ(c.pixel(x, y), y >= 2 ? kShadowed : kLit);
}

// Marking every triangle of a band and then darkening the marked pixels gives
// the one-pass picture and marks: triangles that overlap, leave the canvas,
// lie on row 0 or reach the far ends of the i16 range.
TEST(ShadowTriangle, MarksThenDarkeningGiveTheOnePassPicture) {
    std::mt19937 rng(5);
    auto point = [&] {
        // About one value in nine is an end of the i16 range; the others run from -10 to size + 9,
        // so corners fall up to ten pixels outside either side.
        auto value = [&](int size) {
            return rng() % 9 == 0 ? int16_t(rng() % 2 ? 32767 : -32768)
                                  : int16_t(int(rng() % (size + 20)) - 10);
        };
        return pack_point(value(12), value(10));
    };
    for (int i = 0; i < 300; ++i) {
        ShadowCanvas one_pass, marked;
        // Bottom may equal top, which gives an empty band, or run up to 19, well below the last
        // canvas row.
        const int top = int(rng() % 10), bottom = top + int(rng() % 11);
        for (int n = int(rng() % 4) + 1; n > 0; --n) {
            // The points are drawn once and passed to both fills, so the two canvases see
            // identical triangles.
            const PackedPoint a = point(), b = point(), c = point();
            draw_shadow_triangle_in_rows(a, b, c, top, bottom, one_pass.target(),
                                         one_pass.mask.data());
            mark_shadow_triangle_in_rows(a, b, c, top, bottom, marked.target(), marked.mask.data());
        }
        // Marking may touch the mask alone; the picture must still equal a new canvas.
        EXPECT_EQ(marked.frame, ShadowCanvas().frame) << i;
        // Darkening waits until all triangles of the round are marked, and takes whole rows
        // because the mask already holds the limits of the band.
        for (int y = 0; y < 10; ++y)
            darken_marked_pixels(y, 0, 12, marked.target(), marked.mask.data());
        ASSERT_EQ(marked.frame, one_pass.frame) << i;
        ASSERT_EQ(marked.mask, one_pass.mask) << i;
    }
}

// A row of every width from 1 to 70 pixels at every start modulo 8 marks
// exactly its own pixels: the short, the middle and the long rows are marked
// by different stores.
TEST(ShadowTriangle, RowsOfEveryWidthMarkExactlyTheirPixels) {
    // The widest case ends before column 7 + 70 = 77, leaving at least 19 columns to catch a store
    // that runs too far.
    constexpr int kWidth = 96;
    std::vector<uint32_t> frame(kWidth * 3, kLit);
    std::vector<uint8_t> mask(kWidth * 3);
    const RasterTarget target = {frame.data(), nullptr, kWidth, 3};
    for (int n = 1; n <= 70; ++n)
        for (int start = 0; start < 8; ++start) {
            std::fill(mask.begin(), mask.end(), uint8_t(0));
            // The flat top lies on row 1, as row 0 is never filled. Its right end is left out, so
            // start to start + n marks n pixels, and the single point on row 2 adds no width.
            mark_shadow_triangle_in_rows(pack_point(start, 1), pack_point(start + n, 1),
                                         pack_point(start, 2), 0, 3, target, mask.data());
            for (int x = 0; x < kWidth; ++x)
                ASSERT_EQ(mask[size_t(kWidth + x)], x >= start && x < start + n ? 1 : 0)
                    << "width " << n << ", start " << start << ", x " << x;
        }
}

// Expects s p + (q . p) l with s = q . l. A point on the plane has q . p = 0 and is merely scaled
// by s; l and q are not unit vectors here, so the formula has to hold for any length.
TEST(ShadowMatrix, MapsAPointAlongTheLightByItsDistanceFromThePlane) {
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    for (int i = 0; i < 50; ++i) {
        const Vec4 l = {{u(rng), u(rng), u(rng), 0.0f}}, q = {{u(rng), u(rng), u(rng), 0.0f}};
        const Vec3 p = {u(rng) * 100, u(rng) * 100, u(rng) * 100};
        const float s = q.v[0] * l.v[0] + q.v[1] * l.v[1] + q.v[2] * l.v[2];
        const float qp = q.v[0] * p.x + q.v[1] * p.y + q.v[2] * p.z;
        const Vec4 m = map_shadow_point(build_shadow_matrix(l, q), p);
        EXPECT_NEAR(m.v[0], s * p.x + qp * l.v[0], 1e-3f);
        EXPECT_NEAR(m.v[1], s * p.y + qp * l.v[1], 1e-3f);
        EXPECT_NEAR(m.v[2], s * p.z + qp * l.v[2], 1e-3f);
    }
}

TEST(ShadowPoint, RoundsBeforeAddingTheViewCentre) {
    // q along z: a point on the plane z = 0 maps to s p, s = lz
    const Vec4 spot = {{0.0f, 0.0f, -10.0f, 0.0f}}, q = {{0.0f, 0.0f, 1.0f, 0.0f}};
    const int32_t center[4] = {50, 40, 0, 0};
    const PackedPoint p = shadow_point({0.0f, 0.0f, 0.0f}, spot, q, center);
    EXPECT_EQ(point_x(p), 50);
    EXPECT_EQ(point_y(p), 40);
    // at (30, 40, 0): L = (0.6, 0.8, 1) / |.|... s = lz = 10 / sqrt(2600)
    const float s = 10.0f / std::sqrt(2600.0f);
    // Here s is about 0.196, so 30 and 40 shrink to 5.88 and 7.84, round to 6 and 8, and land on
    // (56, 48).
    const PackedPoint r = shadow_point({30.0f, 40.0f, 0.0f}, spot, q, center);
    EXPECT_EQ(point_x(r), 50 + int(std::nearbyint(30.0f * s)));
    EXPECT_EQ(point_y(r), 40 + int(std::nearbyint(40.0f * s)));
}

TEST(SpotLightVertex, ComponentsGoToGreenRedBlueLimitedAndRounded) {
    // With d = 1 the third components give 11 + 17 + 5 = 33 for blue, while the first give 51 + 15
    // + 255 = 321 for green and are limited to 255.
    const LightSource light = {{0, 0, -1}, {51, 71, 11, 0}, {15, 99, 17, 0}, {255, 255, 5, 0}, 5};
    const Vec4 spot = {{0.0f, 0.0f, -100.0f, 0.0f}};
    struct Case {
        Vec3 normal;
        GouraudVertex expected;
    };
    // Makes the third normal unit length, 0.75 + 0.25 = 1, so that its d is exactly the half in z.
    const float h = std::sqrt(0.75f);
    const Case cases[] = {
        {{0, 0, -1}, {33, 255, 255, 9}},   // d = 1: specular + diffuse + ambient
        {{0, 0, 1}, {11, 51, 71, 9}},      // facing away: diffuse only
        {{h, 0, -0.5f}, {20, 58, 120, 9}}, // d = 0.5: 19.5, 58.5, 120.5 to even
    };
    for (const Case& k : cases) {
        const GouraudVertex v = spot_light_vertex({0, 0, 0}, k.normal, spot, light, 9);
        EXPECT_EQ(v.blue, k.expected.blue);
        EXPECT_EQ(v.green, k.expected.green);
        EXPECT_EQ(v.red, k.expected.red);
        EXPECT_EQ(v.depth, 9);
    }
}

TEST(ShadowBackground, CoversAllButRowAndColumnZeroWithTexelsAcrossTheScreen) {
    Scene scene;
    set_screen_size(scene, 420, 116); // a 20 x 16 view
    ASSERT_TRUE(allocate_pixel_buffers(scene));
    const int w = scene.render_width, h = scene.render_height;
    // Each texel holds its own index, so a pixel tells which texel it read. Bit 24 keeps entry 0
    // from looking like an untouched pixel.
    for (int i = 0; i < kMapEntries; ++i) scene.texture_image[size_t(i)] = uint32_t(i) | 1u << 24;
    std::fill_n(scene.depth_buffer.data(), w * h, kFarDepthFixed);
    draw_shadow_background(scene, {0, int16_t(h), 0, int16_t(w)},
                           {scene.frame_buffer.data(), scene.depth_buffer.data(), w, h});
    auto at = [&](int x, int y) { return scene.frame_buffer[size_t(y * w + x)]; };
    for (int x = 0; x < w; ++x) EXPECT_EQ(at(x, 0), 0u);
    for (int y = 0; y < h; ++y) EXPECT_EQ(at(0, y), 0u);
    // (1, 1) reads s = 1, t = 1; screen x runs along t, screen y along s
    EXPECT_EQ(at(1, 1), uint32_t(1 * 512 + 1) | 1u << 24);
    // along row 1, t steps by 510 x 256 / (w - 1) from 1 x 256 at x = 1
    const int t_last = (256 + (w - 2) * ((510 * 256) / (w - 1))) >> 8;
    // With w = 20 the step is 130560 / 19 = 6871 and t_last is (256 + 18 x 6871) >> 8 = 484;
    // cutting the step to an integer keeps it short of 511.
    EXPECT_EQ(at(w - 1, 1), uint32_t(t_last * 512 + 1) | 1u << 24);
    EXPECT_NE(at(w - 1, h - 1), 0u);
    EXPECT_EQ(scene.depth_buffer[size_t(5 * w + 5)], 1408000);
}

// The four-lane forms against the one-vertex forms on random points: now
// near the spot light, now far beyond the i16 range, now on it (a NaN
// direction), and normals of any length.
TEST(ShadowLanes, FourVerticesAtATimeGiveTheOneVertexBits) {
    std::mt19937 rng(9);
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    const Vec4 spot = {{-100.0f, -80.0f, -300.0f, 0.0f}};
    // Scales (0.5, 0.5, 1), whose squared length is 1.5, to a unit plane normal.
    const float h = 1.0f / std::sqrt(1.5f);
    const Vec4 q = {{0.5f * h, 0.5f * h, h, 0.0f}};
    const int32_t center[4] = {760, 490, 0, 0};
    const LightSource light = {{0, 0, -1}, {51, 71, 11, 0}, {15, 99, 17, 0}, {255, 255, 5, 0}, 5};
    for (int i = 0; i < 2000; ++i) {
        const float scale = std::vector<float>{1.0f, 300.0f, 1e6f, 1e12f}[rng() % 4];
        Vec3 p[4], n[4];
        for (int k = 0; k < 4; ++k) {
            p[k] = {u(rng) * scale, u(rng) * scale, u(rng) * scale};
            if (rng() % 50 == 0) p[k] = {spot.v[0], spot.v[1], spot.v[2]};
            n[k] = {u(rng) * 1.5f, u(rng) * 1.5f, u(rng) * 1.5f};
        }
        PackedPoint points[4];
        I32x4 colours[3];
        shadow_points4(p, spot, q, center, points);
        spot_light_colours4(load_lanes3(p), load_lanes3(n), spot_light_lanes(spot, light), colours);
        // The results must match bit for bit, with no tolerance, so any change to the order of
        // float operations in one form has to be made in the other. Colour lanes come as green,
        // red, blue and are cut to 16 bits like the vertex fields.
        for (int k = 0; k < 4; ++k) {
            const PackedPoint one = shadow_point(p[k], spot, q, center);
            ASSERT_EQ(points[k].bits, one.bits) << i << " " << k;
            const GouraudVertex v = spot_light_vertex(p[k], n[k], spot, light, 0);
            ASSERT_EQ(int16_t(lane(colours[2], k)), v.blue) << i << " " << k;
            ASSERT_EQ(int16_t(lane(colours[0], k)), v.green) << i << " " << k;
            ASSERT_EQ(int16_t(lane(colours[1], k)), v.red) << i << " " << k;
        }
    }
}
