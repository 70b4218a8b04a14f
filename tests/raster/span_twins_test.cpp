// The four- and eight-pixel span routines against their one-pixel twins on
// random rows; the eight-pixel forms only where the processor has them.

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "core/simd.h"
#include "raster/background_fill.h"
#include "raster/bump_fill.h"
#include "raster/bump_slopes.h"
#include "raster/double_texture_fill.h"
#include "raster/env_columns.h"
#include "raster/flat_fill.h"
#include "raster/gouraud_triangle.h"
#include "raster/shaded_texture_fill.h"
#include "raster/shadow_fill.h"
#include "raster/texture_triangle.h"
#include "raster_canvas.h"

using namespace raster_test;

namespace {

// The three canvases of one row: drawn one pixel, four and eight pixels at a
// time (four again where the processor has no eight-lane helpers).
struct Canvases {
    Canvas& one;
    Canvas& four;
    Canvas& eight;
};

class SpanTwins : public ::testing::Test {
  protected:
    std::mt19937 random{4242};
    const bool wide = cpu_has_wide_lanes();
    int width = 120;

    // Now a small value, now any 24.8 value of an i16, as the edges give.
    int32_t value() {
        if (random() % 2 == 0) return int32_t(random() % (1u << 24)) - (1 << 23);
        return int32_t(random() % 400000) - 200000;
    }
    // Ends from 30 pixels left of the row to 30 right of it, now and then far
    // left, where the advance past the clipped columns wraps: spans clipped on
    // either side, long enough for every span's groups, and a third of them 0
    // to 9 pixels wide, their ends in either order.
    std::pair<int, int> columns() {
        const int x = random() % 8 == 0 ? -int(random() % 32768) : int(random() % 180) - 30;
        if (random() % 3 != 0) return {x, int(random() % 180) - 30};
        const int other = x + int(random() % 10);
        return random() % 2 == 0 ? std::pair{x, other} : std::pair{other, x};
    }
    // Draws random rows with draw(canvases), which draws one row with the same
    // ends on row 1, the last, of each canvas (a group that passed the row's end
    // would leave the canvas), and compares the canvases: all start with
    // the same random pixels and depths, so that some lanes of a group pass
    // and others not. Rows are 120, 124 or 122 pixels: a multiple of 8, of 4
    // alone, and of neither.
    template <typename Draw> void expect_same_rows(Draw draw) {
        for (int i = 0; i < 3000; ++i) {
            width = 120 + 2 * int(random() % 3);
            if (width == 122) width = random() % 2 == 0 ? 122 : 124;
            Canvas one(width, 2), four(width, 2), eight(width, 2);
            const bool small = random() % 2 == 0;
            for (size_t p = 0; p < one.depth.size(); ++p) {
                one.depth[p] = four.depth[p] = eight.depth[p] =
                    small ? int32_t(random() % 400000) - 200000 : int32_t(random());
                one.frame[p] = four.frame[p] = eight.frame[p] = uint32_t(random());
            }
            draw(Canvases{one, four, eight});
            ASSERT_EQ(four.frame, one.frame) << i;
            ASSERT_EQ(four.depth, one.depth) << i;
            ASSERT_EQ(eight.frame, one.frame) << i;
            ASSERT_EQ(eight.depth, one.depth) << i;
        }
    }
    CoordSpanEnd coord_end(int x) {
        return {x, value(), {value(), value(), value(), value()}, {value(), value()}};
    }
    std::vector<uint32_t> random_map() {
        std::vector<uint32_t> map(static_cast<size_t>(kMapEntries));
        for (uint32_t& texel : map) texel = uint32_t(random());
        return map;
    }
};

} // namespace

// Channels a little outside the byte range, as the walk hands them.
TEST_F(SpanTwins, GouraudSpan) {
    expect_same_rows([&](Canvases c) {
        const auto [x1, x2] = columns();
        auto end = [&](int x) {
            auto channel = [&] { return int16_t(int(random() % 261) - 2); };
            return GouraudEdgePoint{int16_t(x), channel(), channel(), channel(), value()};
        };
        const GouraudEdgePoint a = end(x1), b = end(x2);
        fill_gouraud_span_scalar(1, a, b, c.one.whole(), c.one.target());
        fill_gouraud_span(1, a, b, c.four.whole(), c.four.target(), false);
        fill_gouraud_span(1, a, b, c.eight.whole(), c.eight.target(), wide);
    });
}

// Coordinates beyond the map, where the index wraps.
TEST_F(SpanTwins, TextureSpan) {
    const std::vector<uint32_t> map = random_map();
    expect_same_rows([&](Canvases c) {
        const auto [x1, x2] = columns();
        const TextureSpanEnd a{x1, value(), value(), value()}, b{x2, value(), value(), value()};
        fill_texture_span_scalar(1, a, b, map.data(), c.one.whole(), c.one.target());
        fill_texture_span(1, a, b, map.data(), c.four.whole(), c.four.target(), false);
        fill_texture_span(1, a, b, map.data(), c.eight.whole(), c.eight.target(), wide);
    });
}

TEST_F(SpanTwins, FlatSpan) {
    expect_same_rows([&](Canvases c) {
        const auto [x1, x2] = columns();
        const FlatSpanEnd a{x1, value()}, b{x2, value()};
        fill_flat_span_scalar(1, a, b, 0xFF123456, c.one.whole(), c.one.target());
        // no eight-pixel form: it drew no frame faster
        fill_flat_span(1, a, b, 0xFF123456, c.four.whole(), c.four.target());
        fill_flat_span(1, a, b, 0xFF123456, c.eight.whole(), c.eight.target());
    });
}

TEST_F(SpanTwins, GouraudTextureSpan) {
    const std::vector<uint32_t> texture = random_map();
    expect_same_rows([&](Canvases c) {
        const auto [x1, x2] = columns();
        const ShadedTextureSpanEnd a{x1, value(), value(), value(), value(), value(), value()};
        const ShadedTextureSpanEnd b{x2, value(), value(), value(), value(), value(), value()};
        fill_gouraud_texture_span_scalar(1, a, b, c.one.whole(), texture.data(), c.one.target());
        fill_gouraud_texture_span(1, a, b, c.four.whole(), texture.data(), c.four.target(), false);
        fill_gouraud_texture_span(1, a, b, c.eight.whole(), texture.data(), c.eight.target(), wide);
    });
}

TEST_F(SpanTwins, DoubleTextureSpan) {
    const std::vector<uint32_t> env = random_map(), texture = random_map();
    expect_same_rows([&](Canvases c) {
        const auto [x1, x2] = columns();
        const CoordSpanEnd a = coord_end(x1), b = coord_end(x2);
        fill_double_texture_span_scalar(1, a, b, c.one.whole(), env.data(), texture.data(),
                                        c.one.target());
        fill_double_texture_span(1, a, b, c.four.whole(), env.data(), texture.data(),
                                 c.four.target(), false);
        fill_double_texture_span(1, a, b, c.eight.whole(), env.data(), texture.data(),
                                 c.eight.target(), wide);
    });
}

// Environment positions near the map, so that the heights move some in and
// some out of it.
TEST_F(SpanTwins, BumpSpans) {
    const std::vector<uint32_t> env = random_map(), texture = random_map();
    std::vector<uint8_t> bump(static_cast<size_t>(kMapEntries));
    for (uint8_t& h : bump) h = uint8_t(random());
    std::vector<uint32_t> slopes(bump.size());
    build_bump_slopes(bump.data(), slopes.data());
    std::vector<uint32_t> env_columns(env.size());
    build_env_columns(env.data(), env_columns.data());
    const BumpMaps maps{bump.data(), slopes.data(), env.data(), texture.data(), env_columns.data()};
    auto end = [&](int x) {
        CoordSpanEnd e = coord_end(x);
        if (random() % 2 == 0)
            for (int i = 2; i < 4; ++i) e.coord[i] = int32_t(random() % (1024 * 256)) - 256 * 256;
        return e;
    };
    expect_same_rows([&](Canvases c) {
        const auto [x1, x2] = columns();
        const CoordSpanEnd a = end(x1), b = end(x2);
        fill_bump_span_scalar(1, a, b, c.one.whole(), maps, c.one.target());
        fill_bump_span(1, a, b, c.four.whole(), maps, c.four.target(), false);
        fill_bump_span(1, a, b, c.eight.whole(), maps, c.eight.target(), wide);
        fill_bump_texture_span_scalar(1, b, a, c.one.whole(), maps, c.one.target());
        fill_bump_texture_span(1, b, a, c.four.whole(), maps, c.four.target(), false);
        fill_bump_texture_span(1, b, a, c.eight.whole(), maps, c.eight.target(), wide);
    });
}

// Marks in runs of 0 and 1 of up to 40 pixels, so that blocks of sixteen are
// now all marked, now all clear and now mixed; rows past 16 pixels wide.
TEST_F(SpanTwins, ShadowSpan) {
    for (int i = 0; i < 3000; ++i) {
        Canvas vector_canvas(72, 3), scalar_canvas(72, 3);
        std::vector<uint8_t> vector_mask(vector_canvas.frame.size()), scalar_mask;
        uint8_t mark = 0;
        for (size_t p = 0; p < vector_mask.size(); ++p) {
            if (random() % 40 == 0) mark ^= 1;
            vector_mask[p] = mark;
            vector_canvas.frame[p] = scalar_canvas.frame[p] = uint32_t(random());
        }
        scalar_mask = vector_mask;
        const int x1 = int(random() % 110) - 20, x2 = int(random() % 110) - 20;
        draw_shadow_span(1, x1, x2, vector_canvas.target(), vector_mask.data());
        draw_shadow_span_scalar(1, x1, x2, scalar_canvas.target(), scalar_mask.data());
        ASSERT_EQ(vector_canvas.frame, scalar_canvas.frame) << i;
        ASSERT_EQ(vector_mask, scalar_mask) << i;
    }
}

// Marks in runs of 0 and 1, now no marks at all; the stored depths are not
// read, so the random ones stay the same in all three canvases.
TEST_F(SpanTwins, BackgroundSpan) {
    const std::vector<uint32_t> map = random_map();
    std::vector<uint8_t> marks;
    expect_same_rows([&](Canvases c) {
        marks.assign(size_t(2 * width), 0);
        uint8_t mark = 0;
        for (uint8_t& m : marks) {
            if (random() % 12 == 0) mark ^= 1;
            m = mark;
        }
        const uint8_t* m = random() % 4 == 0 ? nullptr : marks.data();
        const auto [x1, x2] = columns();
        const TextureSpanEnd a{x1, value(), value(), value()}, b{x2, value(), value(), value()};
        fill_background_span_scalar(1, a, b, map.data(), m, c.one.whole(), c.one.target());
        fill_background_span(1, a, b, map.data(), m, c.four.whole(), c.four.target(), false);
        fill_background_span(1, a, b, map.data(), m, c.eight.whole(), c.eight.target(), wide);
    });
}

// Rows down one map column, as the background's run: one s at both ends and t
// stepping forward by 0 to 130 a pixel (a group's lanes in up to four map rows
// and, past 109, in more), from any row to beyond the last, where the index
// wraps to the first; ends in either order, so that t steps back too.
TEST_F(SpanTwins, BackgroundSpanDownAMapColumn) {
    const std::vector<uint32_t> map = random_map();
    std::vector<uint8_t> marks;
    expect_same_rows([&](Canvases c) {
        marks.assign(size_t(2 * width), 0);
        for (uint8_t& m : marks) m = uint8_t(random() % 5 == 0);
        const auto [x1, x2] = columns();
        const int32_t s = int32_t(random() % (513 * 256));
        const int32_t t1 = int32_t(random() % (513 * 256));
        const int32_t t2 = t1 + (x2 - x1) * int32_t(random() % 131);
        const TextureSpanEnd a{x1, s, t1, value()}, b{x2, s, t2, value()};
        fill_background_span_scalar(1, a, b, map.data(), marks.data(), c.one.whole(),
                                    c.one.target());
        fill_background_span(1, a, b, map.data(), marks.data(), c.four.whole(), c.four.target(),
                             false);
        fill_background_span(1, a, b, map.data(), marks.data(), c.eight.whole(), c.eight.target(),
                             wide);
    });
}
