#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <utility>

#include "raster/map_index.h"
#include "raster/shaded_texture_fill.h"
#include "raster/texture_triangle.h"
#include "raster_canvas.h"

using namespace raster_test;

namespace {

// A corner of the reference walk: the point and up to six values.
struct Corner {
    int x, y;
    int32_t value[6];
};

// One end of a reference row: x and the six values.
struct RowEnd {
    int x;
    int32_t value[6];
};

// The independent walk: the corners sorted by row with equal rows in call
// order; each edge's values start at the corner's value x scale and step by
// (d x scale) / dy once a row, by repeated addition; rows ya + 1 .. yb - 1 run
// between the long edge and the upper edge, rows yb .. yc - 1 between the long
// edge and the lower edge. row(y, long_end, short_end) gets every row of the
// view's height.
template <typename Row>
void reference_rows(Corner a, Corner b, Corner c, const int (&scale)[6], int height, Row row) {
    if (a.y > b.y) std::swap(a, b);
    if (b.y > c.y) std::swap(b, c);
    if (a.y > b.y) std::swap(a, b);
    struct Edge {
        int32_t x, x_step, value[6], step[6];
    };
    const auto edge = [&](const Corner& p, const Corner& q) {
        const int dy = q.y - p.y;
        Edge e{p.x * 256, dy == 0 ? 0 : (q.x - p.x) * 256 / dy, {}, {}};
        for (int i = 0; i < 6; ++i) {
            e.value[i] = p.value[i] * scale[i];
            e.step[i] = dy == 0 ? 0 : (q.value[i] - p.value[i]) * scale[i] / dy;
        }
        return e;
    };
    const auto end = [](const Edge& e) {
        RowEnd r{e.x >> 8, {}};
        std::copy(e.value, e.value + 6, r.value);
        return r;
    };
    const auto next = [](Edge& e) {
        e.x += e.x_step;
        for (int i = 0; i < 6; ++i) e.value[i] += e.step[i];
    };
    Edge along = edge(a, c), upper = edge(a, b), lower = edge(b, c);
    for (int y = a.y; y < b.y; ++y) {
        if (y > a.y && y >= 0 && y < height) row(y, end(along), end(upper));
        next(along);
        next(upper);
    }
    for (int y = b.y; y < c.y; ++y) {
        if (y >= 0 && y < height) row(y, end(along), end(lower));
        next(along);
        next(lower);
    }
}

// Random faces of a pixel or two, as a fine mesh has them, many across the
// view's borders, with corners from corner(random, corners); each is drawn
// by fill(band) into one canvas and by reference(band) into another, in one
// band and in two, and the canvases must stay equal.
template <typename MakeCorners, typename Fill, typename Reference>
void expect_small_faces_match(MakeCorners make_corners, Fill fill, Reference reference) {
    std::mt19937 random(23);
    Canvas canvas(24, 16), expected(24, 16);
    const RasterBand bands[] = {canvas.whole(), {0, 7, 0, 24}, {7, 16, 0, 24}};
    for (int face = 0; face < 20000; ++face) {
        Corner c[3];
        make_corners(random, c);
        const RasterBand& band = bands[face % 3];
        fill(c, band, canvas.target());
        reference(c, band, expected.target());
        ASSERT_EQ(canvas.frame, expected.frame) << face;
        ASSERT_EQ(canvas.depth, expected.depth) << face;
    }
    EXPECT_GT(canvas.written(), 300);
}

// Corners near one random point, values drawn by value(random, i).
template <typename Value> auto small_corners(Value value) {
    return [value](std::mt19937& random, Corner(&c)[3]) {
        std::uniform_int_distribution<int> corner(-4, 27), offset(-3, 3);
        const int x = corner(random), y = corner(random) * 2 / 3;
        for (Corner& k : c) {
            k = {x + offset(random), y + offset(random), {}};
            for (int i = 0; i < 6; ++i) k.value[i] = value(random, i);
        }
    };
}

} // namespace

// Texture triangles: s, t and depth in 24.8; a coordinate of 512 reads 511.
TEST(SmallFaces, TextureTrianglesMatchTheReferenceWalk) {
    const std::vector<uint32_t> map = index_map();
    const auto value = [](std::mt19937& random, int i) {
        return i < 2 ? int32_t(random() % 513) : int32_t(random() % 4000) - 2000;
    };
    const auto corner = [](const Corner& k) {
        return TextureCorner{pack_point(int16_t(k.x), int16_t(k.y)), int16_t(k.value[2]),
                             pack_tex_coord(int16_t(k.value[0]), int16_t(k.value[1]))};
    };
    const auto end = [](const RowEnd& e) {
        return TextureSpanEnd{e.x, e.value[0], e.value[1], e.value[2]};
    };
    const int scale[6] = {256, 256, 256, 0, 0, 0};
    expect_small_faces_match(
        small_corners(value),
        [&](const Corner(&c)[3], RasterBand band, RasterTarget target) {
            fill_texture_triangle(corner(c[0]), corner(c[1]), corner(c[2]), band, map.data(),
                                  target);
        },
        [&](Corner c[3], RasterBand band, RasterTarget target) {
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 2; ++j) c[i].value[j] = std::min(c[i].value[j], kMapLast);
            reference_rows(c[0], c[1], c[2], scale, target.height,
                           [&](int y, const RowEnd& l, const RowEnd& s) {
                               fill_texture_span_scalar(y, end(l), end(s), map.data(), band,
                                                        target);
                           });
        });
}

// Lit-texture triangles: blue, green, red, s, t in 24.8 and depth in 25.7.
TEST(SmallFaces, LitTextureTrianglesMatchTheReferenceWalk) {
    std::vector<uint32_t> texture(static_cast<size_t>(kMapEntries));
    std::mt19937 texels(3);
    for (uint32_t& t : texture) t = texels() & 0xFFFFFF;
    const auto value = [](std::mt19937& random, int i) {
        return i < 3 ? int32_t(random() % 256)
                     : (i < 5 ? int32_t(random() % 512) : int32_t(random() % 4000) - 2000);
    };
    const auto corner = [](const Corner& k) {
        return ShadedTextureCorner{
            pack_point(int16_t(k.x), int16_t(k.y)),
            {int16_t(k.value[0]), int16_t(k.value[1]), int16_t(k.value[2]), int16_t(k.value[5])},
            pack_tex_coord(int16_t(k.value[3]), int16_t(k.value[4]))};
    };
    const auto end = [](const RowEnd& e) {
        return ShadedTextureSpanEnd{e.x,        e.value[0], e.value[1], e.value[2],
                                    e.value[3], e.value[4], e.value[5]};
    };
    const int scale[6] = {256, 256, 256, 256, 256, 128};
    expect_small_faces_match(
        small_corners(value),
        [&](const Corner(&c)[3], RasterBand band, RasterTarget target) {
            fill_gouraud_texture_triangle(corner(c[0]), corner(c[1]), corner(c[2]), band,
                                          texture.data(), target);
        },
        [&](Corner c[3], RasterBand band, RasterTarget target) {
            reference_rows(c[0], c[1], c[2], scale, target.height,
                           [&](int y, const RowEnd& l, const RowEnd& s) {
                               fill_gouraud_texture_span_scalar(y, end(l), end(s), band,
                                                                texture.data(), target);
                           });
        });
}
