#include <utility>

#include "pipeline/simd.h"
#include "raster/gouraud_triangle.h"

namespace {

// wrap-around i32 arithmetic (the stepping of the vector unit)
int32_t wrap_add(int32_t a, int32_t b) {
    return int32_t(uint32_t(a) + uint32_t(b));
}
int32_t wrap_mul(int32_t a, int32_t b) {
    return int32_t(uint32_t(a) * uint32_t(b));
}

// A clipped row ready to draw: pixels x1 .. x2 - 1, the depth (24.8) and the
// channels red, green, blue (24.8) at x1 with their steps per pixel.
struct SpanSetup {
    int x1, x2;
    int32_t depth, depth_step;
    int32_t channel[3], channel_step[3];
};

// Orders, clips and steps the row; false when nothing of it is to be drawn.
bool set_up_span(int y, GouraudEdgePoint p1, GouraudEdgePoint p2, RasterBand band,
                 const RasterTarget& target, SpanSetup& s) {
    if (y < band.top || y >= band.bottom || y < 0 || y >= target.height) return false;
    const int width = target.width;
    if (p1.x == p2.x) return false;
    if (p1.x > p2.x) std::swap(p1, p2);
    int x1 = p1.x;
    int x2 = p2.x;
    if (x1 >= width || x2 <= 0) return false;
    const int32_t r = 32768 / (x2 - x1);
    // the product can pass 32 bits on a steep, narrow row: keep all of it
    s.depth_step = int32_t((int64_t(wrap_add(p2.depth, -p1.depth)) * r) >> 15);
    const int32_t c1[3] = {p1.red, p1.green, p1.blue};
    const int32_t c2[3] = {p2.red, p2.green, p2.blue};
    for (int i = 0; i < 3; ++i) s.channel_step[i] = wrap_mul(c2[i] - c1[i], r) >> 7;
    int32_t depth = p1.depth;
    int32_t channel[3] = {c1[0], c1[1], c1[2]};
    if (x1 <= 0) {
        // advance every interpolant by the clipped width; the channels stay
        // whole numbers, so only the whole part of their advance is kept
        const int32_t n = -x1;
        depth = wrap_add(depth, wrap_mul(s.depth_step, n));
        for (int i = 0; i < 3; ++i) {
            channel[i] += int32_t((int64_t(s.channel_step[i]) * n) >> 8);
        }
        x1 = 0;
    }
    if (x2 > width) x2 = width;
    s.x1 = x1;
    s.x2 = x2;
    s.depth = depth;
    for (int i = 0; i < 3; ++i) s.channel[i] = wrap_mul(channel[i], 256);
    return true;
}

uint32_t clamp_channel(int32_t c24_8) {
    const int32_t c = c24_8 >> 8;
    return uint32_t(c < 0 ? 0 : (c > 255 ? 255 : c));
}

void draw_pixels_scalar(const SpanSetup& s, uint32_t* frame_row, int32_t* depth_row) {
    int32_t depth = s.depth;
    int32_t red = s.channel[0], green = s.channel[1], blue = s.channel[2];
    for (int x = s.x1; x < s.x2; ++x) {
        if (depth < depth_row[x]) {
            depth_row[x] = depth;
            frame_row[x] =
                clamp_channel(red) << 16 | clamp_channel(green) << 8 | clamp_channel(blue);
        }
        depth = wrap_add(depth, s.depth_step);
        red = wrap_add(red, s.channel_step[0]);
        green = wrap_add(green, s.channel_step[1]);
        blue = wrap_add(blue, s.channel_step[2]);
    }
}

// Lane j of a group starting at column x0 holds value + (x0 + j - x1) steps.
I32x4 lanes_from(int32_t value, int32_t step, int offset) {
    return set4(
        wrap_add(value, wrap_mul(step, offset)), wrap_add(value, wrap_mul(step, offset + 1)),
        wrap_add(value, wrap_mul(step, offset + 2)), wrap_add(value, wrap_mul(step, offset + 3)));
}

// Groups of four pixels aligned to multiples of 4 columns. Rows are a multiple
// of 4 pixels long, so a group never leaves its row; lanes outside x1 .. x2 - 1
// write back what they read, and the row belongs to this worker's band alone.
void draw_pixels_vector(const SpanSetup& s, uint32_t* frame_row, int32_t* depth_row) {
    const int x0 = s.x1 & ~3;
    const int offset = x0 - s.x1;
    I32x4 depth = lanes_from(s.depth, s.depth_step, offset);
    I32x4 red = lanes_from(s.channel[0], s.channel_step[0], offset);
    I32x4 green = lanes_from(s.channel[1], s.channel_step[1], offset);
    I32x4 blue = lanes_from(s.channel[2], s.channel_step[2], offset);
    const I32x4 depth_step4 = splat4(wrap_mul(s.depth_step, 4));
    const I32x4 red_step4 = splat4(wrap_mul(s.channel_step[0], 4));
    const I32x4 green_step4 = splat4(wrap_mul(s.channel_step[1], 4));
    const I32x4 blue_step4 = splat4(wrap_mul(s.channel_step[2], 4));
    const I32x4 first = splat4(s.x1 - 1);
    const I32x4 end = splat4(s.x2);
    I32x4 column = set4(x0, x0 + 1, x0 + 2, x0 + 3);
    const I32x4 four = splat4(4);
    for (int x = x0; x < s.x2; x += 4) {
        const I32x4 inside = less4(first, column) & less4(column, end);
        const I32x4 stored = load4(depth_row + x);
        const I32x4 pass = less4(depth, stored) & inside;
        if (maskbits4(pass)) {
            store4(depth_row + x, select4(pass, depth, stored));
            const I32x4 colour =
                pack_pixels4(shift_right4(red, 8), shift_right4(green, 8), shift_right4(blue, 8));
            store4(frame_row + x, select4(pass, colour, load4(frame_row + x)));
        }
        depth = depth + depth_step4;
        red = red + red_step4;
        green = green + green_step4;
        blue = blue + blue_step4;
        column = column + four;
    }
}

} // namespace

void fill_gouraud_span(int y, GouraudEdgePoint left, GouraudEdgePoint right, RasterBand band,
                       const RasterTarget& target) {
    SpanSetup s;
    if (!set_up_span(y, left, right, band, target, s)) return;
    const size_t row = size_t(y) * size_t(target.width);
    // a row of one or two pixels costs less one pixel at a time; groups of four
    // need rows of a multiple of four pixels
    if (s.x2 - s.x1 <= 2 || (target.width & 3) != 0) {
        draw_pixels_scalar(s, target.frame + row, target.depth + row);
    } else {
        draw_pixels_vector(s, target.frame + row, target.depth + row);
    }
}

void fill_gouraud_span_scalar(int y, GouraudEdgePoint left, GouraudEdgePoint right, RasterBand band,
                              const RasterTarget& target) {
    SpanSetup s;
    if (!set_up_span(y, left, right, band, target, s)) return;
    const size_t row = size_t(y) * size_t(target.width);
    draw_pixels_scalar(s, target.frame + row, target.depth + row);
}
