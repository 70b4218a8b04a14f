#include "raster/textured_line.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <utility>

#include "raster/map_index.h"

namespace {

bool inside_view(const TexturedLineEnd& e, RasterTarget target) {
    return e.x >= 0 && e.x < target.width && e.y >= 0 && e.y < target.height;
}

// The interpolants of a line in 24.8 and the pixel they write.
struct LineWalk {
    int32_t depth, s, t;
    int32_t depth_step, s_step, t_step;
    const uint32_t* map;
    RasterBand band;
    RasterTarget target;

    LineWalk(const TexturedLineEnd& p, const TexturedLineEnd& q, int n, const uint32_t* m,
             RasterBand b, RasterTarget tg)
        : depth(p.depth * 256), s(p.s * 256), t(p.t * 256),
          depth_step(((q.depth - p.depth) * 256) / n), s_step(((q.s - p.s) * 256) / n),
          t_step(((q.t - p.t) * 256) / n), map(m), band(b), target(tg) {}

    // pixel (x, y), written only inside the band's rows; the values step either way
    void plot(int x, int y) {
        plot_texel(x, y, depth, s, t, map, band, target);
        depth += depth_step;
        s += s_step;
        t += t_step;
    }

    // the values after k steps: integer additions, so k steps at once
    void skip(int k) {
        depth = int32_t(uint32_t(depth) + uint32_t(k) * uint32_t(depth_step));
        s = int32_t(uint32_t(s) + uint32_t(k) * uint32_t(s_step));
        t = int32_t(uint32_t(t) + uint32_t(k) * uint32_t(t_step));
    }

    // pixel (x, y) with depth, s and t (24.8), written only inside the band's rows
    static void plot_texel(int x, int y, int32_t depth, int32_t s, int32_t t, const uint32_t* map,
                           RasterBand band, const RasterTarget& target) {
        const std::ptrdiff_t i = std::ptrdiff_t(y) * target.width + x;
        if (y >= band.top && y < band.bottom && depth < target.depth[i]) {
            target.depth[i] = depth;
            target.frame[i] = map[map_index(s, t)];
        }
    }
};

// The smallest k with k x d >= a, for d > 0.
int32_t ceil_div(int32_t a, int32_t d) {
    return a > 0 ? (a + d - 1) / d : -(-a / d);
}

// The steps [first, end) of a line's n whose row, (row0 + k x row_step) >> 8
// after k steps (24.8), lies in the band's rows: the row moves one way only,
// so they are one range.
struct StepRange {
    int first, end;
};
StepRange band_steps(int32_t row0, int32_t row_step, int n, RasterBand band) {
    const int32_t top = band.top * 256, bottom = band.bottom * 256;
    // the usual line, all in the band, needs no division
    const int32_t last = row0 + (n - 1) * row_step;
    if (std::min(row0, last) >= top && std::max(row0, last) < bottom) return {0, n};
    int32_t first = 0, end = n;
    if (row_step > 0) {
        first = ceil_div(top - row0, row_step);
        end = ceil_div(bottom - row0, row_step);
    } else if (row_step < 0) {
        first = ceil_div(row0 - bottom + 1, -row_step);
        end = ceil_div(row0 - top + 1, -row_step);
    } else if (row0 < top || row0 >= bottom) {
        end = 0;
    }
    return {std::clamp(first, 0, n), std::clamp(end, 0, n)};
}

} // namespace

void draw_textured_line(TexturedLineEnd p, TexturedLineEnd q, const uint32_t* map, RasterBand band,
                        RasterTarget target) {
    if (!inside_view(p, target) || !inside_view(q, target)) return;
    const int adx = std::abs(q.x - p.x), ady = std::abs(q.y - p.y);
    const bool vertical = adx == 0;
    const bool horizontal = !vertical && ady == 0;
    const bool diagonal = !vertical && !horizontal && adx == ady;
    const bool steep = !vertical && !horizontal && !diagonal && adx < ady;
    // p takes the smaller major coordinate: y for vertical and steep lines
    const bool y_major = vertical || steep;
    if (y_major ? q.y < p.y : q.x < p.x) std::swap(p, q);
    const int n = y_major ? q.y - p.y : q.x - p.x;
    if (n == 0) return;
    // a line one pixel long plots p with p's values and needs no steps
    if (n == 1)
        return LineWalk::plot_texel(p.x, p.y, p.depth * 256, p.s * 256, p.t * 256, map, band,
                                    target);
    LineWalk walk(p, q, n, map, band, target);
    // only the steps on the band's rows are walked, the values moved past the
    // ones above it
    if (vertical || horizontal || diagonal) {
        // a row, a pixel, or both a step
        const int dx = vertical ? 0 : 1;
        const int dy = horizontal ? 0 : (q.y > p.y ? 1 : -1);
        const StepRange steps = band_steps(p.y * 256, dy * 256, n, band);
        walk.skip(steps.first);
        for (int k = steps.first; k < steps.end; ++k) walk.plot(p.x + k * dx, p.y + k * dy);
    } else if (steep) {
        const int32_t minor_step = ((q.x - p.x) * 256) / n;
        const StepRange steps = band_steps(p.y * 256, 256, n, band);
        walk.skip(steps.first);
        int32_t minor = p.x * 256 + steps.first * minor_step;
        for (int k = steps.first; k < steps.end; ++k, minor += minor_step)
            walk.plot(minor >> 8, p.y + k);
    } else {
        const int32_t minor_step = ((q.y - p.y) * 256) / n;
        const StepRange steps = band_steps(p.y * 256, minor_step, n, band);
        walk.skip(steps.first);
        int32_t minor = p.y * 256 + steps.first * minor_step;
        for (int k = steps.first; k < steps.end; ++k, minor += minor_step)
            walk.plot(p.x + k, minor >> 8);
    }
}
