/*
 * Draws the same random primitives with the view cut into different numbers of row bands and
 * requires identical pixels and depths each time. Two tables wrap the drawing functions in lambdas
 * of one signature, so a single loop can test them all; the wrappers pick from a shared Triangle
 * or Shape whatever corner data a function takes. The uncut picture is the reference for the
 * others. Further tests cover a band with no vertex inside it and a band taller than its target,
 * where guard rows catch stray writes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <functional>
#include <random>

#include "raster/bump_fill.h"
#include "raster/bump_slopes.h"
#include "raster/double_texture_fill.h"
#include "raster/draw_primitives.h"
#include "raster/env_columns.h"
#include "raster/flat_fill.h"
#include "raster/gouraud_triangle.h"
#include "raster/node_plot.h"
#include "raster/shaded_line.h"
#include "raster/shaded_texture_fill.h"
#include "raster/texture_triangle.h"
#include "raster/textured_line.h"
#include "raster_canvas.h"

using namespace raster_test;

namespace {

// Holds the corner data of every filler in the table at once, so that all of them are tested on
// the same geometry.
struct Triangle {
    PackedPoint p[3];
    int16_t z[3];
    TexCoord tex[3], env[3];
    GouraudVertex colour[3];
};

// slopes is derived from bump and env_columns from env, so a change to either source needs its
// derived map built again. bump_maps() hands out pointers into these vectors, so the Maps must
// outlive the result and must not be resized while it is in use.
struct Maps {
    std::vector<uint8_t> bump;
    std::vector<uint32_t> env, texture, slopes, env_columns;
    BumpMaps bump_maps() const {
        return {bump.data(), slopes.data(), env.data(), texture.data(), env_columns.data()};
    }
};

using Filler = std::function<void(const Triangle&, RasterBand, const Maps&, RasterTarget)>;

struct NamedFiller {
    const char* name;
    Filler fill;
};

GouraudCorner gouraud(const Triangle& t, int k) {
    return {t.p[k], t.colour[k]};
}
ScreenVertex screen(const Triangle& t, int k) {
    return {t.p[k], t.z[k]};
}
TextureCorner textured(const Triangle& t, int k) {
    return {t.p[k], t.z[k], t.tex[k]};
}
MappedCorner mapped(const Triangle& t, int k) {
    return {t.p[k], t.z[k], t.tex[k], t.env[k]};
}
// The texture coordinates are given twice, once inside the mapped corner and once on their own, so
// both lookups follow the same path over the triangle.
BumpTextureCorner bump_textured(const Triangle& t, int k) {
    return {mapped(t, k), t.tex[k]};
}
ShadedTextureCorner shaded(const Triangle& t, int k) {
    return {t.p[k], t.colour[k], t.tex[k]};
}

// A filler added here is taken up by both the band split test and the taller band test. Each
// lambda must pass its band and target on unchanged, or the comparison would no longer test the
// filler itself.
const NamedFiller kFillers[] = {
    {"gouraud",
     [](const Triangle& t, RasterBand b, const Maps&, RasterTarget r) {
         fill_gouraud_triangle(gouraud(t, 0), gouraud(t, 1), gouraud(t, 2), b, r);
     }},
    {"flat",
     [](const Triangle& t, RasterBand b, const Maps&, RasterTarget r) {
         fill_flat_triangle(screen(t, 0), screen(t, 1), screen(t, 2), 0xFF336699, b, r);
     }},
    {"texture",
     [](const Triangle& t, RasterBand b, const Maps& m, RasterTarget r) {
         fill_texture_triangle(textured(t, 0), textured(t, 1), textured(t, 2), b, m.texture.data(),
                               r);
     }},
    {"bump",
     [](const Triangle& t, RasterBand b, const Maps& m, RasterTarget r) {
         fill_bump_triangle(mapped(t, 0), mapped(t, 1), mapped(t, 2), b, m.bump_maps(), r);
     }},
    {"bump texture",
     [](const Triangle& t, RasterBand b, const Maps& m, RasterTarget r) {
         fill_bump_texture_triangle(bump_textured(t, 0), bump_textured(t, 1), bump_textured(t, 2),
                                    b, m.bump_maps(), r);
     }},
    {"gouraud texture",
     [](const Triangle& t, RasterBand b, const Maps& m, RasterTarget r) {
         fill_gouraud_texture_triangle(shaded(t, 0), shaded(t, 1), shaded(t, 2), b,
                                       m.texture.data(), r);
     }},
    {"double texture",
     [](const Triangle& t, RasterBand b, const Maps& m, RasterTarget r) {
         fill_double_texture_triangle(mapped(t, 0), mapped(t, 1), mapped(t, 2), b, m.env.data(),
                                      m.texture.data(), r);
     }},
};

Maps random_maps(std::mt19937& rng) {
    Maps m{std::vector<uint8_t>(size_t(kMapEntries)), std::vector<uint32_t>(size_t(kMapEntries)),
           std::vector<uint32_t>(size_t(kMapEntries)), std::vector<uint32_t>(size_t(kMapEntries)),
           std::vector<uint32_t>(size_t(kMapEntries))};
    for (size_t i = 0; i < m.bump.size(); ++i) {
        m.bump[i] = uint8_t(rng());
        m.env[i] = rng() & 0x00FFFFFF;
        m.texture[i] = rng() & 0x00FFFFFF;
    }
    // Both derived maps are built only after the loop has filled their sources; built earlier,
    // they would describe maps of zeros.
    build_bump_slopes(m.bump.data(), m.slopes.data());
    build_env_columns(m.env.data(), m.env_columns.data());
    return m;
}

// Vertices mostly around a 40 x 36 view, some far outside it, a few at the
// ends of the i16 range.
Triangle random_triangle(std::mt19937& rng) {
    // Of sixteen draws on average one is an extreme, two lie in -200 to 199 and thirteen lie from
    // 10 below the view to 9 past its size, which is -10 to 49 for a size of 40. The casts to int
    // come before the subtraction because rng() is unsigned and would wrap instead of going
    // negative.
    auto coord = [&](int size) {
        switch (rng() % 16) {
        case 0:
            return int16_t(rng() % 2 ? 32767 : -32768); // a saturated screen position
        case 1:
        case 2:
            return int16_t(int(rng() % 400) - 200);
        default:
            return int16_t(int(rng() % uint32_t(size + 20)) - 10);
        }
    };
    Triangle t{};
    for (int k = 0; k < 3; ++k) {
        t.p[k] = pack_point(coord(40), coord(36));
        t.z[k] = int16_t(int(rng() % 2000) - 1000);
        t.tex[k] = pack_tex_coord(int16_t(rng() % 512), int16_t(rng() % 512));
        t.env[k] = pack_tex_coord(int16_t(rng() % 511), int16_t(rng() % 511));
        // The Gouraud vertex repeats the depth in z, so this filler meets the same depths as those
        // that read z directly.
        t.colour[k] = {int16_t(rng() % 256), int16_t(rng() % 256), int16_t(rng() % 256), t.z[k]};
    }
    return t;
}

} // namespace

// A worker draws every triangle clipped to its band; the picture must not
// depend on how the view is cut, also for triangles crossing a band with all
// three vertices outside it.
TEST(BandSplit, EveryFillerDrawsTheSamePictureForOneTwoAndSixteenBands) {
    // The fixed seed gives the same triangles on each run, so a failure can be repeated.
    std::mt19937 rng(11);
    const Maps maps = random_maps(rng);
    std::vector<Triangle> triangles;
    for (int i = 0; i < 300; ++i) triangles.push_back(random_triangle(rng));
    for (const NamedFiller& f : kFillers) {
        std::vector<Canvas> results;
        for (int bands : {1, 2, 16}) {
            Canvas c(40, 36);
            for (int k = 0; k < bands; ++k) {
                // One band's bottom is the next one's top, so no row is skipped or drawn twice
                // even where 36 does not divide evenly: with 16 bands, k = 2 covers rows 4 and 5
                // and k = 3 covers rows 6 to 8.
                const RasterBand band{int16_t(k * 36 / bands), int16_t((k + 1) * 36 / bands), 0,
                                      40};
                // Each band takes the triangles in the same order, since the order can decide
                // which one wins a pixel at equal depth.
                for (const Triangle& t : triangles) f.fill(t, band, maps, c.target());
            }
            results.push_back(std::move(c));
        }
        // Without this floor, fillers that draw nothing would pass, because empty canvases are
        // equal too.
        EXPECT_GT(results[0].written(), 500) << f.name;
        for (size_t i = 1; i < results.size(); ++i) {
            EXPECT_EQ(results[i].frame, results[0].frame) << f.name << " split " << i;
            EXPECT_EQ(results[i].depth, results[0].depth) << f.name << " split " << i;
        }
    }
}

TEST(BandSplit, TriangleCrossingABandWithNoVertexInsideFillsIt) {
    Canvas c(16, 16);
    // The vertices lie in rows 0 and 15, outside rows 6 to 9. Column 0 is checked because the
    // triangle's left edge runs along it.
    const RasterBand middle{6, 10, 0, 16};
    fill_flat_triangle({pack_point(0, 0), 1}, {pack_point(15, 0), 1}, {pack_point(0, 15), 1},
                       0xFF00FF00, middle, c.target());
    for (int y = 0; y < 16; ++y)
        EXPECT_EQ(c.pixel(0, y), (y >= 6 && y < 10) ? 0xFF00FF00u : 0u) << y;
}

// A band may reach past the target: every filler draws only the target's rows,
// the same picture as with the band held to the target. The target lies in
// the middle of a larger block whose rows above and below must stay as they
// were.
TEST(BandSplit, EveryFillerKeepsToTheTargetWhenTheBandIsTaller) {
    // The guard of 24 rows is deeper than the 20 rows by which the band overshoots on each side,
    // so a filler that follows the band too far still writes inside the vectors, where the checks
    // can see it.
    constexpr int kWidth = 40, kHeight = 36, kGuard = 24;
    std::mt19937 rng(5);
    const Maps maps = random_maps(rng);
    std::vector<Triangle> triangles;
    for (int i = 0; i < 100; ++i) triangles.push_back(random_triangle(rng));
    for (const NamedFiller& f : kFillers) {
        Canvas held(kWidth, kHeight);
        std::vector<uint32_t> frame(size_t(kWidth * (kHeight + 2 * kGuard)), 0);
        std::vector<int32_t> depth(frame.size(), kFarDepthFixed);
        const size_t offset = size_t(kWidth * kGuard);
        // The target starts 40 * 24 = 960 entries into the block but states a height of only 36
        // rows, so the guard rows are outside it.
        const RasterTarget tall = {frame.data() + offset, depth.data() + offset, kWidth, kHeight};
        for (const Triangle& t : triangles) {
            f.fill(t, held.whole(), maps, held.target());
            f.fill(t, {-20, kHeight + 20, 0, kWidth}, maps, tall);
        }
        EXPECT_GT(held.written(), 300) << f.name;
        EXPECT_TRUE(std::equal(held.frame.begin(), held.frame.end(), frame.begin() + offset))
            << f.name;
        EXPECT_TRUE(std::equal(held.depth.begin(), held.depth.end(), depth.begin() + offset))
            << f.name;
        const auto untouched = [](uint32_t p) { return p == 0; };
        EXPECT_TRUE(std::all_of(frame.begin(), frame.begin() + offset, untouched)) << f.name;
        EXPECT_TRUE(std::all_of(frame.end() - offset, frame.end(), untouched)) << f.name;
    }
}

namespace {

// One primitive of the line and node modes, or a float-depth triangle: three
// points around a 40 x 36 view, the first two the ends of a line.
struct Shape {
    int16_t x[3], y[3], z[3];
    F32x4 colour[2];
};

using ShapeDrawer = std::function<void(const Shape&, RasterBand, const uint32_t*, RasterTarget)>;

// float_depth decides how the canvas is cleared, so it must match the way the drawer reads the
// depth buffer.
struct NamedShapeDrawer {
    const char* name;
    bool float_depth; // the depth buffer holds f32 bits
    ShapeDrawer draw;
};

const NamedShapeDrawer kShapeDrawers[] = {
    {"shaded line", false,
     [](const Shape& s, RasterBand b, const uint32_t*, RasterTarget r) {
         draw_gouraud_line({s.x[0], s.y[0], s.colour[0]}, {s.x[1], s.y[1], s.colour[1]}, b, r);
     }},
    {"textured line", false,
     [](const Shape& s, RasterBand b, const uint32_t* map, RasterTarget r) {
         // A line has only two ends, so the third point serves as a source of varying map
         // coordinates. With values from -200 to 199 the largest product is 1800 in size, which
         // fits an int16_t.
         draw_textured_line({s.x[0], s.y[0], s.z[0], int16_t(s.x[2] * 9), int16_t(s.y[2] * 7)},
                            {s.x[1], s.y[1], s.z[1], int16_t(s.y[2] * 5), int16_t(s.x[2] * 3)}, map,
                            b, r);
     }},
    {"green line", false,
     [](const Shape& s, RasterBand b, const uint32_t*, RasterTarget r) {
         // draw_line_rows receives a width and a row range but no height or columns, so lines with
         // an end outside the target are dropped here first.
         if (s.x[0] < 0 || s.x[0] >= r.width || s.y[0] < 0 || s.y[0] >= r.height) return;
         if (s.x[1] < 0 || s.x[1] >= r.width || s.y[1] < 0 || s.y[1] >= r.height) return;
         draw_line_rows({r.frame, r.width}, s.x[0], s.y[0], s.x[1], s.y[1], 0x0000FF00, b.top,
                        b.bottom);
     }},
    {"node", false,
     [](const Shape& s, RasterBand b, const uint32_t*, RasterTarget r) {
         // The offsets put nodes between pixels: (5, 8) becomes (5.3, 7.6), and each split has to
         // settle on the same pixel for it.
         plot_node({float(s.x[0]) + 0.3f, float(s.y[0]) - 0.4f, 0.0f}, b, r);
     }},
    {"float flat triangle", true,
     [](const Shape& s, RasterBand b, const uint32_t*, RasterTarget r) {
         // The factor 0.37 gives depths with fractions, which integer depths would not exercise.
         // The colour carries the low 16 bits of the first depth, so -1 gives 0xFF00FFFF and a
         // different winner at a pixel usually shows in the frame as well.
         fill_flat_triangle_float({pack_point(s.x[0], s.y[0]), float(s.z[0]) * 0.37f},
                                  {pack_point(s.x[1], s.y[1]), float(s.z[1]) * 0.37f},
                                  {pack_point(s.x[2], s.y[2]), float(s.z[2]) * 0.37f},
                                  0xFF000000u | uint32_t(s.z[0] & 0xFFFF), b, r);
     }},
};

// Ends mostly inside the view (the lines draw nothing otherwise), some
// outside it and a few far off.
Shape random_shape(std::mt19937& rng) {
    // One draw in eight on average lies in -200 to 199; the others stay within -2 to size + 1,
    // which is 41 for a width of 40.
    auto coord = [&](int size) {
        return rng() % 8 == 0 ? int16_t(int(rng() % 400) - 200)
                              : int16_t(int(rng() % uint32_t(size + 4)) - 2);
    };
    auto colour = [&] {
        return set4(float(rng() % 256), float(rng() % 256), float(rng() % 256), 1.0f);
    };
    Shape s{};
    for (int k = 0; k < 3; ++k) {
        s.x[k] = coord(40);
        s.y[k] = coord(36);
        s.z[k] = int16_t(int(rng() % 2000) - 1000);
    }
    s.colour[0] = colour();
    s.colour[1] = colour();
    return s;
}

} // namespace

// The line, node and float-depth drawers of the line modes: any band split
// gives the picture of one band, with long lines crossing many bands and
// values that step through the rows above a band.
TEST(BandSplit, LineNodeAndFloatDrawersDrawTheSamePictureForOneTwoThreeAndSixteenBands) {
    std::mt19937 rng(5);
    const std::vector<uint32_t> map = index_map();
    std::vector<Shape> shapes;
    for (int i = 0; i < 300; ++i) shapes.push_back(random_shape(rng));
    for (const NamedShapeDrawer& d : kShapeDrawers) {
        std::vector<Canvas> results;
        for (int bands : {1, 2, 3, 16}) {
            // The buffer is typed int32_t, so a float clear value has to go in as its bit pattern.
            // 1e30 lies far beyond the float triangle's depths, which stay within 370 of zero.
            Canvas c(40, 36, d.float_depth ? std::bit_cast<int32_t>(1e30f) : kFarDepthFixed);
            for (int k = 0; k < bands; ++k) {
                const RasterBand band{int16_t(k * 36 / bands), int16_t((k + 1) * 36 / bands), 0,
                                      40};
                for (const Shape& s : shapes) d.draw(s, band, map.data(), c.target());
            }
            results.push_back(std::move(c));
        }
        // The floor is lower than for the filled triangles, as lines and single nodes cover far
        // fewer pixels.
        EXPECT_GT(results[0].written(), 100) << d.name;
        for (size_t i = 1; i < results.size(); ++i) {
            EXPECT_EQ(results[i].frame, results[0].frame) << d.name << " split " << i;
            EXPECT_EQ(results[i].depth, results[0].depth) << d.name << " split " << i;
        }
    }
}
