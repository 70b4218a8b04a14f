#pragma once
// The walk every per-pixel (tile) filler shares: the vertex sort by row, the
// tile pre-test, the long edge against the two short edges with x in 22.10
// fixed point and every other value a single-precision float carried by
// repeated addition, and the span start with its clips. A filler differs only
// in the values it carries (V) and in its pixel kernel.
//
// V is one of: NoValues (counting), float (a depth), F32x4 (a normal with the
// depth in lane 3) or TexNormal ((s, t, depth, 0) and a normal).

#include <algorithm>
#include <cstdint>
#include <utility>

#include "core/raster_types.h"
#include "core/simd.h"
#include "core/tile_vertex.h"
#include "raster/triangle_walk.h"

struct NoValues {};

struct TexNormal {
    F32x4 tex;    // s, t, depth, 0
    F32x4 normal; // lanes 0..2; lane 3 is carried but never read
};

inline NoValues add_values(NoValues, NoValues) {
    return {};
}
inline float add_values(float a, float b) {
    return a + b;
}
inline F32x4 add_values(F32x4 a, F32x4 b) {
    return a + b;
}
inline TexNormal add_values(TexNormal a, TexNormal b) {
    return {a.tex + b.tex, a.normal + b.normal};
}

// (to - from) / d in single precision, lane by lane; d != 0.
inline NoValues step_values(NoValues, NoValues, int) {
    return {};
}
inline float step_values(float from, float to, int d) {
    return (to - from) / float(d);
}
inline F32x4 step_values(F32x4 from, F32x4 to, int d) {
    return (to - from) / splat4(float(d));
}
inline TexNormal step_values(TexNormal from, TexNormal to, int d) {
    return {step_values(from.tex, to.tex, d), step_values(from.normal, to.normal, d)};
}

// v + step x n, one multiplication a lane.
inline NoValues advance_values(NoValues, NoValues, int) {
    return {};
}
inline float advance_values(float v, float step, int n) {
    return v + step * float(n);
}
inline F32x4 advance_values(F32x4 v, F32x4 step, int n) {
    return v + step * splat4(float(n));
}
inline TexNormal advance_values(TexNormal v, TexNormal step, int n) {
    return {advance_values(v.tex, step.tex, n), advance_values(v.normal, step.normal, n)};
}

// The values of a TileVertex each filler carries. Function objects, not
// functions: a function handed to a walk is a pointer, which the compiler
// need not inline; called out of line at every corner, it cost a
// quarter of the textured glass frame of a fine mesh.
inline constexpr auto no_values = [](const TileVertex&) { return NoValues{}; };
inline constexpr auto depth_value = [](const TileVertex& v) { return v.normal_depth.v[3]; };
inline constexpr auto normal_depth_values = [](const TileVertex& v) {
    return load4(v.normal_depth.v);
};
inline constexpr auto tex_normal_values = [](const TileVertex& v) {
    return TexNormal{load4(v.tex_depth.v), load4(v.normal_depth.v)};
};

// The depth a fragment's values carry: lane 3 of the normal and depth, lane 2
// of TexNormal's tex.
inline float fragment_depth(F32x4 normal_depth) {
    return lane_at<3>(normal_depth);
}
inline float fragment_depth(const TexNormal& v) {
    return lane_at<2>(v.tex);
}

// The F32x4 a fragment's values take where they are kept in memory.
template <typename V> inline constexpr int kFragmentSlots = int(sizeof(V) / sizeof(F32x4));

// The values of n fragments kept from `to` on, kFragmentSlots vectors each
// (vector copies: a call of memcpy of this size becomes a slow string move).
inline void keep_values(F32x4* to, const F32x4* values, int n) {
    for (int k = 0; k < n; ++k) to[k] = values[k];
}
inline void keep_values(F32x4* to, const TexNormal* values, int n) {
    for (int k = 0; k < n; ++k) {
        to[2 * k] = values[k].tex;
        to[2 * k + 1] = values[k].normal;
    }
}

template <typename V> struct TileCorner {
    int x, y;
    V values;
};

// One end of a span: its pixel x and its values.
template <typename V> struct TileEnd {
    int x;
    V values;
};

template <typename V> struct TileEdge {
    int32_t x, x_step; // 22.10
    V values, step;

    void next() {
        x = int32_t(uint32_t(x) + uint32_t(x_step));
        values = add_values(values, step);
    }
    // x shifted right by 10 with sign (floor); the values unchanged
    TileEnd<V> end() const { return {x >> 10, values}; }
};

// The edge from p to q: x starts at p.x x 1024 and steps by (dx x 1024) / dy
// truncated toward zero, every value by (q - p) / dy; all steps 0 for dy = 0.
// Coordinates are i16, so |dx| x 1024 < 2^26 and the running x stays between
// the end points' x.
template <typename V> TileEdge<V> tile_edge(const TileCorner<V>& p, const TileCorner<V>& q) {
    const int dy = q.y - p.y;
    if (dy == 0) return {p.x * 1024, 0, p.values, V{}};
    return {p.x * 1024, ((q.x - p.x) * 1024) / dy, p.values, step_values(p.values, q.values, dy)};
}

// True when the sorted triangle's bounding box meets the clip rectangle: its
// rows ya .. yc - 1 meet top .. bottom - 1 and its columns min x .. max x - 1
// meet left .. right - 1. Every span pixel lies in that box, so a triangle
// that covers a tile with all its corners outside it still fills the tile.
template <typename V>
bool triangle_meets_clip(const TileCorner<V>& a, const TileCorner<V>& b, const TileCorner<V>& c,
                         RasterBand clip) {
    const int x_min = std::min(a.x, std::min(b.x, c.x));
    const int x_max = std::max(a.x, std::max(b.x, c.x));
    return a.y < clip.bottom && c.y > clip.top && x_min < clip.right && x_max > clip.left;
}

// Walks the triangle's rows ya .. yc - 1, calling span(y, long end, short end)
// for those inside the clip's rows. Rows above the clip are stepped one by
// one, so that the float values of a row are the same whatever the clip.
template <typename V, typename Span>
void walk_tile_triangle(TileCorner<V> a, TileCorner<V> b, TileCorner<V> c, RasterBand clip,
                        Span&& span) {
    sort_by_row(a, b, c);
    if (!triangle_meets_clip(a, b, c, clip) || !has_drawable_rows(a.y, b.y, c.y)) return;
    TileEdge<V> long_edge = tile_edge(a, c);
    TileEdge<V> short_edge = tile_edge(a, b);
    const int last = std::min(c.y, int(clip.bottom));
    int y = a.y;
    for (; y < b.y && y < last; ++y) {
        if (y >= clip.top) span(y, long_edge.end(), short_edge.end());
        long_edge.next();
        short_edge.next();
    }
    // the short edge restarts exactly at b
    short_edge = tile_edge(b, c);
    for (; y < last; ++y) {
        if (y >= clip.top) span(y, long_edge.end(), short_edge.end());
        long_edge.next();
        short_edge.next();
    }
}

// The span's first steps: false when row y lies outside the clip's rows, the
// ends share one x, or the span misses the clip's columns; otherwise the ends
// are ordered so that p.x < q.x.
template <typename V> bool order_span(int y, TileEnd<V>& p, TileEnd<V>& q, RasterBand clip) {
    if (y < clip.top || y >= clip.bottom) return false;
    if (p.x == q.x) return false;
    if (p.x > q.x) std::swap(p, q);
    return p.x < clip.right && q.x > clip.left;
}

// The span start: calls pixel(x, values) for the pixels p.x .. q.x - 1 (ends
// in either order) of row y that lie inside the clip, the values stepped by
// (q - p) / (q.x - p.x) after every pixel; runs of eight, then of four, go to
// group(x, values of the run, groups of four in it) instead, the last one to
// three pixels to pixel. A span that starts left of the view is advanced to
// column 0 with one multiplication; from there to a tile's left column by
// repeated addition, so that a pixel gets the same values however the view is
// split into tiles.
template <typename V, typename Pixel, typename Group>
void walk_tile_span4(int y, TileEnd<V> p, TileEnd<V> q, RasterBand clip, Pixel&& pixel,
                     Group&& group) {
    if (!order_span(y, p, q, clip)) return;
    const V step = step_values(p.values, q.values, q.x - p.x);
    V values = p.values;
    int x = p.x;
    if (x < 0) {
        values = advance_values(values, step, -x);
        x = 0;
    }
    for (; x < clip.left; ++x) values = add_values(values, step);
    const int end = std::min(q.x, int(clip.right));
    V run[8];
    auto take_run = [&](int groups) {
        run[0] = values;
        for (int k = 1; k < 4 * groups; ++k) run[k] = add_values(run[k - 1], step);
        group(x, static_cast<const V*>(run), groups);
        values = add_values(run[4 * groups - 1], step);
        x += 4 * groups;
    };
    while (end - x >= 8) take_run(2);
    if (end - x >= 4) take_run(1);
    for (; x < end; ++x) {
        pixel(x, values);
        values = add_values(values, step);
    }
}

// walk_tile_span4 with every pixel going to pixel(x, values).
template <typename V, typename Pixel>
void walk_tile_span(int y, TileEnd<V> p, TileEnd<V> q, RasterBand clip, Pixel&& pixel) {
    walk_tile_span4(y, p, q, clip, pixel, [&](int x, const V* run, int groups) {
        for (int k = 0; k < 4 * groups; ++k) pixel(x + k, run[k]);
    });
}

// The corners of a triangle of tile vertices, made by values_of(vertex).
template <typename ValuesOf> auto tile_corner(const TileVertex& v, ValuesOf values_of) {
    return TileCorner<decltype(values_of(v))>{point_x(v.point), point_y(v.point), values_of(v)};
}

// The whole walk of one triangle of tile vertices: corners made by
// values_of(vertex), then walk_tile_triangle and walk_tile_span4 within clip,
// with pixel(y, x, values) and group(y, x, values of the run, groups of four).
template <typename ValuesOf, typename Pixel, typename Group>
void fill_tile_triangle4(const TileVertex& a, const TileVertex& b, const TileVertex& c,
                         RasterBand clip, ValuesOf values_of, Pixel&& pixel, Group&& group) {
    using V = decltype(values_of(a));
    walk_tile_triangle(tile_corner(a, values_of), tile_corner(b, values_of),
                       tile_corner(c, values_of), clip, [&](int y, TileEnd<V> p, TileEnd<V> q) {
                           walk_tile_span4(
                               y, p, q, clip, [&](int x, const V& values) { pixel(y, x, values); },
                               [&](int x, const V* run, int groups) { group(y, x, run, groups); });
                       });
}

// The same with every pixel going to pixel(y, x, values).
template <typename ValuesOf, typename Pixel>
void fill_tile_triangle(const TileVertex& a, const TileVertex& b, const TileVertex& c,
                        RasterBand clip, ValuesOf values_of, Pixel&& pixel) {
    using V = decltype(values_of(a));
    fill_tile_triangle4(a, b, c, clip, values_of, pixel,
                        [&](int y, int x, const V* run, int groups) {
                            for (int k = 0; k < 4 * groups; ++k) pixel(y, x + k, run[k]);
                        });
}

// fill_tile_triangle4 with every run of 4 x groups pixels going to run(i,
// its values, groups), i = y x width + x the index of its first pixel.
template <typename ValuesOf, typename Pixel, typename Run>
void fill_tile_triangle_runs(const TileVertex& a, const TileVertex& b, const TileVertex& c,
                             RasterBand clip, ValuesOf values_of, int width, Pixel&& pixel,
                             Run&& run) {
    using V = decltype(values_of(a));
    fill_tile_triangle4(
        a, b, c, clip, values_of, pixel,
        [&](int y, int x, const V* values, int groups) { run(y * width + x, values, groups); });
}

// one(p, i) for every pixel of the tile, p its tile pixel (y - tile.top) x
// width + x, i its view pixel y x width + x.
template <typename One> void for_each_tile_pixel(RasterBand tile, int width, One&& one) {
    for (int y = tile.top; y < tile.bottom; ++y) {
        const int row = (y - tile.top) * width;
        for (int x = tile.left; x < tile.right; ++x) one(row + x, y * width + x);
    }
}

// The clip of the spans that never draw row 0 (the pre-passes, weighted
// transparency and depth peeling): the tile without row 0.
inline RasterBand without_row_zero(RasterBand tile) {
    tile.top = std::max<int16_t>(tile.top, 1);
    return tile;
}
