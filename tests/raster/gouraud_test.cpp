/*
 * Checks the colour-interpolating triangle and span fillers by coverage pictures, by colours and
 * depths worked out by hand, and against a second result: a reference walk for small triangles,
 * the scalar form for spans. Corner depths are whole numbers that the buffer stores times 256,
 * while span ends already carry that factor. Coverage leaves out the right end of a row and the
 * bottom row of a triangle, which lets neighbouring faces meet without overlap. A pixel passes
 * when it is nearer than the stored depth, so faces drawn into one canvas affect those drawn after
 * them.
 */
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/scene.h"
#include "pipeline/reference_gouraud.h"
#include "raster/gouraud_triangle.h"

namespace {

// A small frame and depth buffer, depths cleared to the far value.
struct Canvas {
    int width, height;
    std::vector<uint32_t> frame;
    std::vector<int32_t> depth;
    Canvas(int w, int h)
        : width(w), height(h), frame(size_t(w * h), 0), depth(size_t(w * h), kFarDepthFixed) {}
    RasterTarget target() { return {frame.data(), depth.data(), width, height}; }
    // Rows first, then columns; the upper bounds are exclusive.
    RasterBand all() const { return {0, int16_t(height), 0, int16_t(width)}; }
    // '#' where a pixel was written, '.' elsewhere, one line a row
    std::string coverage() const {
        std::string s;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                // Depth decides here instead of colour, so a black pixel counts as written; a
                // pixel stored at exactly the far depth would show as '.'.
                s += depth[size_t(y * width + x)] == kFarDepthFixed ? '.' : '#';
            }
            s += '\n';
        }
        return s;
    }
    uint32_t pixel(int x, int y) const { return frame[size_t(y * width + x)]; }
    int32_t depth_at(int x, int y) const { return depth[size_t(y * width + x)]; }
};

GouraudVertex grey(int16_t depth, int16_t level = 100) {
    return {level, level, level, depth};
}

void draw(Canvas& canvas, PackedPoint a, PackedPoint b, PackedPoint c, int16_t depth = 0) {
    fill_gouraud_triangle({a, grey(depth)}, {b, grey(depth)}, {c, grey(depth)}, canvas.all(),
                          canvas.target());
}

// The channels come red first, while a vertex has blue first, and the depth is in the stored form
// with 8 fraction bits: 8 is passed as 2048.
GouraudEdgePoint edge(int16_t x, int16_t red, int16_t green, int16_t blue, int32_t depth) {
    return {x, red, green, blue, depth};
}

} // namespace

// The edge (4, 0)..(0, 4) is at column 4 - y on row y, and that column is left out, so row 0 has
// four pixels and row 3 has one.
TEST(GouraudTriangle, FlatTopWalksTheLongEdgeAgainstTheLowerEdge) {
    Canvas canvas(8, 6);
    draw(canvas, pack_point(0, 0), pack_point(4, 0), pack_point(0, 4));
    EXPECT_EQ(canvas.coverage(), "####....\n"
                                 "###.....\n"
                                 "##......\n"
                                 "#.......\n"
                                 "........\n"
                                 "........\n");
}

TEST(GouraudTriangle, FlatBottomDrawsRowsAboveTheBottomOnly) {
    Canvas canvas(8, 6);
    draw(canvas, pack_point(0, 4), pack_point(4, 4), pack_point(0, 0));
    // row 0 has zero width; row 4, the bottom row, is never drawn
    EXPECT_EQ(canvas.coverage(), "........\n"
                                 "#.......\n"
                                 "##......\n"
                                 "###.....\n"
                                 "........\n"
                                 "........\n");
}

// The bottom row is left out, so a triangle whose top and bottom rows coincide has no row to draw.
TEST(GouraudTriangle, TriangleOnOneRowDrawsNothing) {
    Canvas canvas(8, 4);
    draw(canvas, pack_point(0, 2), pack_point(7, 2), pack_point(3, 2));
    EXPECT_EQ(canvas.coverage().find('#'), std::string::npos);
}

TEST(GouraudTriangle, SharedEdgeIsDrawnByExactlyOneTriangle) {
    // a quad split along both of its diagonals in turn, and a slanted pair
    const PackedPoint quads[][4] = {
        {pack_point(1, 1), pack_point(7, 1), pack_point(7, 7), pack_point(1, 7)},
        {pack_point(0, 0), pack_point(6, 2), pack_point(7, 7), pack_point(2, 5)},
    };
    for (const auto& q : quads) {
        for (int split = 0; split < 2; ++split) {
            Canvas first(8, 8), second(8, 8), both(8, 8);
            // split picks the diagonal p0..p2: with 0 it joins corners 0 and 2, with 1 corners 1
            // and 3, where p3 wraps round to corner 0.
            const PackedPoint p0 = q[split], p1 = q[split + 1], p2 = q[split + 2],
                              p3 = q[(split + 3) % 4];
            draw(first, p0, p1, p2);
            draw(second, p2, p3, p0);
            for (size_t i = 0; i < 64; ++i) {
                EXPECT_FALSE(first.depth[i] != kFarDepthFixed && second.depth[i] != kFarDepthFixed)
                    << "pixel " << i << " drawn twice";
            }
            draw(both, p0, p1, p2, 10);
            draw(both, p2, p3, p0, 5); // nearer: it would show through any overlap
            for (size_t i = 0; i < 64; ++i) {
                const bool in_first = first.depth[i] != kFarDepthFixed;
                const bool in_second = second.depth[i] != kFarDepthFixed;
                if (in_first) {
                    // If the second face overlapped here, its nearer 5 x 256 would have replaced
                    // this depth.
                    EXPECT_EQ(both.depth[i], 10 * 256) << i;
                }
                if (in_second) {
                    EXPECT_EQ(both.depth[i], 5 * 256) << i;
                }
            }
        }
    }
    // and the axis-aligned quad is covered without a hole: columns and rows 1..6
    Canvas quad(8, 8);
    draw(quad, quads[0][0], quads[0][1], quads[0][2]);
    draw(quad, quads[0][2], quads[0][3], quads[0][0]);
    EXPECT_EQ(quad.coverage(), "........\n"
                               ".######.\n"
                               ".######.\n"
                               ".######.\n"
                               ".######.\n"
                               ".######.\n"
                               ".######.\n"
                               "........\n");
}

// Faces of a pixel or two, as a fine mesh has them, many across the view's
// borders: drawn over one another, they give the independent walk's pixels.
TEST(GouraudTriangle, SmallFacesMatchTheReferenceWalk) {
    std::mt19937 random(5);
    std::uniform_int_distribution<int> corner(-4, 27), offset(-3, 3), channel(0, 255),
        depth(-2000, 2000);
    Canvas canvas(24, 16), reference(24, 16);
    // Neither canvas is cleared between faces, so later faces are also tested against the depths
    // of earlier ones.
    for (int face = 0; face < 20000; ++face) {
        // x lies in -4 .. 27 and y in -2 .. 18, and the offsets add up to 3 either way, so faces
        // can cross or miss the borders of the 24 x 16 view.
        const int x = corner(random), y = corner(random) * 2 / 3;
        reference::Vertex v[3];
        GouraudCorner c[3];
        for (int i = 0; i < 3; ++i) {
            v[i] = {x + offset(random), y + offset(random), channel(random),
                    channel(random),    channel(random),    depth(random)};
            c[i] = {
                pack_point(int16_t(v[i].x), int16_t(v[i].y)),
                {int16_t(v[i].blue), int16_t(v[i].green), int16_t(v[i].red), int16_t(v[i].depth)}};
        }
        fill_gouraud_triangle(c[0], c[1], c[2], canvas.all(), canvas.target());
        reference::triangle(v[0], v[1], v[2], reference.width, reference.height,
                            reference.frame.data(), reference.depth.data());
        // An ASSERT ends the test at the first face that differs; the canvases carry over, so
        // later messages could merely repeat that difference.
        ASSERT_EQ(canvas.frame, reference.frame) << face;
        ASSERT_EQ(canvas.depth, reference.depth) << face;
    }
}

TEST(GouraudTriangle, DepthEqualToTheStoredOneIsNotDrawn) {
    Canvas canvas(8, 4);
    std::fill(canvas.depth.begin(), canvas.depth.end(), 7 * 256);
    draw(canvas, pack_point(0, 0), pack_point(8, 0), pack_point(0, 4), 7);
    EXPECT_EQ(canvas.pixel(0, 0), 0u);
    // Stored 1793 against a drawn 7 x 256 = 1792: the smallest difference that passes.
    std::fill(canvas.depth.begin(), canvas.depth.end(), 7 * 256 + 1);
    draw(canvas, pack_point(0, 0), pack_point(8, 0), pack_point(0, 4), 7);
    EXPECT_EQ(canvas.pixel(0, 0), 0x646464u);
    EXPECT_EQ(canvas.depth_at(0, 0), 7 * 256);
}

TEST(GouraudTriangle, InterpolatesColourAndDepthDownTheEdges) {
    // red runs 0 -> 255 from a to c: step (255 x 8192) >> 7 = 16320 a row
    Canvas canvas(8, 5);
    // c alone differs, in red (the third field) and depth. The factor 8192 is 32768 / 4 rows, so
    // after >> 7 the step keeps 8 fraction bits: 16320 / 256 = 63.75.
    const GouraudVertex a = {0, 0, 0, 0}, b = {0, 0, 0, 0}, c = {0, 0, 255, 40};
    fill_gouraud_triangle({pack_point(0, 0), a}, {pack_point(8, 0), b}, {pack_point(0, 4), c},
                          canvas.all(), canvas.target());
    const uint32_t red_at_row[] = {0, 63, 127, 191}; // 16320 k >> 8
    for (int y = 0; y < 4; ++y) EXPECT_EQ(canvas.pixel(0, y), red_at_row[y] << 16) << y;
    EXPECT_EQ(canvas.depth_at(0, 1), 2560); // (40 x 8192 >> 7) x 1
}

TEST(GouraudTriangle, DrawsInEveryBandItsRowsCross) {
    // a tall triangle whose vertices all lie outside the middle band still
    // fills that band: split into bands it equals the picture drawn whole
    Canvas whole(16, 32);
    const GouraudCorner a = {pack_point(-3, -5), {10, 200, 30, -20}};
    const GouraudCorner b = {pack_point(20, 2), {250, 0, 90, 60}};
    const GouraudCorner c = {pack_point(4, 40), {0, 120, 255, 5}};
    fill_gouraud_triangle(a, b, c, whole.all(), whole.target());
    for (int bands : {2, 3, 7}) {
        Canvas split(16, 32);
        for (int k = 0; k < bands; ++k) {
            // The end of band k is the start of band k + 1, so no row is drawn twice or left out;
            // with 7 bands the starts are 0, 4, 9, 13, 18, 22 and 27.
            const RasterBand band = {int16_t(k * 32 / bands), int16_t((k + 1) * 32 / bands), 0, 16};
            fill_gouraud_triangle(a, b, c, band, split.target());
        }
        EXPECT_EQ(split.frame, whole.frame) << bands;
        EXPECT_EQ(split.depth, whole.depth) << bands;
    }
    Canvas middle(16, 32);
    fill_gouraud_triangle(a, b, c, {8, 16, 0, 16}, middle.target());
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 16; ++x) {
            const bool in_band = y >= 8 && y < 16;
            EXPECT_EQ(middle.depth_at(x, y), in_band ? whole.depth_at(x, y) : kFarDepthFixed);
        }
    }
}

TEST(GouraudSpan, LeftClipAdvancesDepthAndTheWholePartOfTheChannels) {
    Canvas canvas(8, 1);
    // dx = 8, r = 4096: red step (255 x 4096) >> 7 = 8160, depth step 256;
    // three clipped columns add 768 to the depth and (8160 x 3) >> 8 = 95 to red
    fill_gouraud_span(0, edge(5, 255, 0, 0, 2048), edge(-3, 0, 0, 0, 0), canvas.all(),
                      canvas.target());
    EXPECT_EQ(canvas.depth_at(0, 0), 768);
    EXPECT_EQ(canvas.depth_at(1, 0), 1024);
    EXPECT_EQ(canvas.pixel(0, 0), 95u << 16);
    // The fraction dropped at the clip shows here: with 24480 kept instead of 95 x 256 = 24320,
    // the sum would be 32640 and red 127.
    EXPECT_EQ(canvas.pixel(1, 0), 126u << 16);  // (95 x 256 + 8160) >> 8
    EXPECT_EQ(canvas.coverage(), "#####...\n"); // x2 = 5 itself is not drawn
}

TEST(GouraudSpan, SteepNarrowRowKeepsItsWholeDepthStep) {
    // depth 0 -> 600 over two pixels: (153600 x 16384) passes 32 bits, yet the
    // second pixel lies 300 depth units behind the first
    Canvas canvas(8, 1);
    fill_gouraud_span(0, edge(0, 0, 0, 0, 0), edge(2, 0, 0, 0, 600 * 256), canvas.all(),
                      canvas.target());
    EXPECT_EQ(canvas.depth_at(0, 0), 0);
    // 153600 x 16384 = 2516582400 is above the signed 32-bit limit 2147483647; divided by 32768 it
    // is 76800 = 300 x 256, while a wrapped product would give a negative step.
    EXPECT_EQ(canvas.depth_at(1, 0), 300 * 256);
}

TEST(GouraudSpan, ChannelsAreClampedToTheByteRange) {
    Canvas canvas(8, 1);
    // red 250 -> 300 and blue 5 -> -40 over four pixels
    fill_gouraud_span(0, edge(0, 250, 128, 5, 0), edge(4, 300, 128, -40, 0), canvas.all(),
                      canvas.target());
    EXPECT_EQ(canvas.pixel(0, 0), 0xFA8005u);
    // Red steps by 12.5 and blue by -11.25, so this pixel stands at 262.5 and -6.25 before the
    // clamp. Unclamped values could spill into the neighbouring bytes, and green has to stay 0x80.
    EXPECT_EQ(canvas.pixel(1, 0), 0xFF8000u);
    EXPECT_EQ(canvas.pixel(3, 0), 0xFF8000u);
}

TEST(GouraudSpan, RightClipAndRowsOutsideTheBandDrawNothingOutside) {
    Canvas canvas(8, 3);
    fill_gouraud_span(1, edge(6, 1, 1, 1, 0), edge(300, 1, 1, 1, 0), canvas.all(), canvas.target());
    fill_gouraud_span(0, edge(0, 1, 1, 1, 0), edge(8, 1, 1, 1, 0), {1, 3, 0, 8}, canvas.target());
    // The last two spans touch the view from outside: one starts at column 8, the other ends
    // before column 0.
    fill_gouraud_span(2, edge(8, 1, 1, 1, 0), edge(20, 1, 1, 1, 0), canvas.all(), canvas.target());
    fill_gouraud_span(2, edge(-9, 1, 1, 1, 0), edge(0, 1, 1, 1, 0), canvas.all(), canvas.target());
    EXPECT_EQ(canvas.coverage(), "........\n"
                                 "......##\n"
                                 "........\n");
}

TEST(GouraudSpan, VectorFormMatchesTheScalarFormBitForBit) {
    std::mt19937 random(11);
    std::uniform_int_distribution<int> x(-40, 90), channel(-2, 258), depth(-300000, 300000);
    for (int trial = 0; trial < 2000; ++trial) {
        Canvas vector(64, 1), scalar(64, 1);
        for (size_t i = 0; i < 64; ++i) {
            // One trial in three starts from cleared depths; the others store depths from the same
            // range as the span ends, so pixels can pass and fail within one row.
            const int32_t stored = trial % 3 ? depth(random) : kFarDepthFixed;
            vector.depth[i] = scalar.depth[i] = stored;
            // Random colours show whether a pixel that fails the depth test keeps its old value.
            vector.frame[i] = scalar.frame[i] = uint32_t(random());
        }
        // The ends come in either order, may lie off both sides of the 64 columns, and have
        // channels that can fall just outside 0 .. 255, so clipping and clamping are compared as
        // well.
        const GouraudEdgePoint p =
            edge(int16_t(x(random)), int16_t(channel(random)), int16_t(channel(random)),
                 int16_t(channel(random)), depth(random));
        const GouraudEdgePoint q =
            edge(int16_t(x(random)), int16_t(channel(random)), int16_t(channel(random)),
                 int16_t(channel(random)), depth(random));
        fill_gouraud_span(0, p, q, vector.all(), vector.target());
        fill_gouraud_span_scalar(0, p, q, scalar.all(), scalar.target());
        ASSERT_EQ(vector.frame, scalar.frame) << trial;
        ASSERT_EQ(vector.depth, scalar.depth) << trial;
    }
}
