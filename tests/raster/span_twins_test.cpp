// The four-pixel span routines against their one-pixel twins on random rows.

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "raster/bump_fill.h"
#include "raster/double_texture_fill.h"
#include "raster/flat_fill.h"
#include "raster/shaded_texture_fill.h"
#include "raster/shadow_fill.h"
#include "raster_canvas.h"

using namespace raster_test;

namespace {

class SpanTwins : public ::testing::Test {
  protected:
    std::mt19937 random{4242};

    // Now a small value, now any 24.8 value of an i16, as the edges give.
    int32_t value() {
        if (random() % 2 == 0) return int32_t(random() % (1u << 24)) - (1 << 23);
        return int32_t(random() % 400000) - 200000;
    }
    // Ends from 30 pixels left of a 120-pixel row to 30 right of it, now and
    // then far left, where the advance past the clipped columns wraps: spans
    // clipped on either side, long enough for every span's groups, and a
    // third of them 0 to 9 pixels wide.
    std::pair<int, int> columns() {
        const int x = random() % 8 == 0 ? -int(random() % 32768) : int(random() % 180) - 30;
        if (random() % 3 != 0) return {x, int(random() % 180) - 30};
        return {x, x + int(random() % 10)};
    }
    // Draws random rows with draw(vector, scalar), which draws one row with
    // the same ends on row 1 of each canvas, and compares the canvases: both
    // start with the same random pixels and depths, so that some lanes of a
    // group pass and others not.
    template <typename Draw> void expect_same_rows(Draw draw) {
        for (int i = 0; i < 3000; ++i) {
            Canvas vector_canvas(120, 3), scalar_canvas(120, 3);
            const bool small = random() % 2 == 0;
            for (size_t p = 0; p < vector_canvas.depth.size(); ++p) {
                vector_canvas.depth[p] = scalar_canvas.depth[p] =
                    small ? int32_t(random() % 400000) - 200000 : int32_t(random());
                vector_canvas.frame[p] = scalar_canvas.frame[p] = uint32_t(random());
            }
            draw(vector_canvas, scalar_canvas);
            ASSERT_EQ(vector_canvas.frame, scalar_canvas.frame) << i;
            ASSERT_EQ(vector_canvas.depth, scalar_canvas.depth) << i;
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

TEST_F(SpanTwins, FlatSpan) {
    expect_same_rows([&](Canvas& v, Canvas& s) {
        const auto [x1, x2] = columns();
        const FlatSpanEnd a{x1, value()}, b{x2, value()};
        fill_flat_span(1, a, b, 0xFF123456, v.whole(), v.target());
        fill_flat_span_scalar(1, a, b, 0xFF123456, s.whole(), s.target());
    });
}

TEST_F(SpanTwins, GouraudTextureSpan) {
    const std::vector<uint32_t> texture = random_map();
    expect_same_rows([&](Canvas& v, Canvas& s) {
        const auto [x1, x2] = columns();
        const ShadedTextureSpanEnd a{x1, value(), value(), value(), value(), value(), value()};
        const ShadedTextureSpanEnd b{x2, value(), value(), value(), value(), value(), value()};
        fill_gouraud_texture_span(1, a, b, v.whole(), texture.data(), v.target());
        fill_gouraud_texture_span_scalar(1, a, b, s.whole(), texture.data(), s.target());
    });
}

TEST_F(SpanTwins, DoubleTextureSpan) {
    const std::vector<uint32_t> env = random_map(), texture = random_map();
    expect_same_rows([&](Canvas& v, Canvas& s) {
        const auto [x1, x2] = columns();
        const CoordSpanEnd a = coord_end(x1), b = coord_end(x2);
        fill_double_texture_span(1, a, b, v.whole(), env.data(), texture.data(), v.target());
        fill_double_texture_span_scalar(1, a, b, s.whole(), env.data(), texture.data(), s.target());
    });
}

// Environment positions near the map, so that the heights move some in and
// some out of it.
TEST_F(SpanTwins, BumpSpans) {
    const std::vector<uint32_t> env = random_map(), texture = random_map();
    std::vector<uint8_t> bump(static_cast<size_t>(kMapEntries));
    for (uint8_t& h : bump) h = uint8_t(random());
    const BumpMaps maps{bump.data(), env.data(), texture.data()};
    auto end = [&](int x) {
        CoordSpanEnd e = coord_end(x);
        if (random() % 2 == 0)
            for (int i = 2; i < 4; ++i) e.coord[i] = int32_t(random() % (1024 * 256)) - 256 * 256;
        return e;
    };
    expect_same_rows([&](Canvas& v, Canvas& s) {
        const auto [x1, x2] = columns();
        const CoordSpanEnd a = end(x1), b = end(x2);
        fill_bump_span(1, a, b, v.whole(), maps, v.target());
        fill_bump_span_scalar(1, a, b, s.whole(), maps, s.target());
        fill_bump_texture_span(1, b, a, v.whole(), maps, v.target());
        fill_bump_texture_span_scalar(1, b, a, s.whole(), maps, s.target());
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
