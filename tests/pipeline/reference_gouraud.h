/*
 * Draws a scene's mode-2 frame into plain vectors, for tests to compare with the renderer's
 * buffers. render_mode2 sets up every vertex, then gives the faces in index order to triangle,
 * which steps two edges down the rows and hands their points to span, where depth is tested and
 * pixels are written. Edges hold their values times 256; point() drops that fraction from x and
 * the colours but leaves it on depth, so the depth buffer holds 256ths.
 */
#pragma once
// An independent Gouraud frame for the picture tests: the transform, rounding,
// lookup and triangle walk written out one step at a time, every row walked by
// repeated addition and every pixel by itself, over one band that is the view.

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "core/raster_types.h"
#include "core/scene.h"

namespace reference {

struct Vertex {
    int x, y;
    int blue, green, red, depth;
};

inline int16_t low16_of_rounded(float v) {
    const float r = std::nearbyint(v);
    // NaN fails both comparisons and, like values outside int32_t, becomes INT32_MIN, whose low 16
    // bits are 0; casting either directly would be undefined. Values past 16 bits wrap: 40000
    // gives -25536.
    const int32_t i = (r >= -2147483648.0f && r < 2147483648.0f) ? int32_t(r) : INT32_MIN;
    return int16_t(uint16_t(uint32_t(i)));
}

inline int map_coordinate(float c) {
    // -1, 0 and 1 map to 0, 255 and 510; the clamp keeps a component slightly over 1 inside the
    // 512-wide map.
    const float v = std::nearbyint(c * 255.0f + 255.0f);
    return int(std::clamp(v, 0.0f, 511.0f));
}

// The view vertex and colour of vertex i as mode 2 sets them up.
inline Vertex set_up_vertex(const Scene& s, size_t i) {
    const Vec3 p = s.vertices[i];
    const auto& m = s.view_matrix;
    const float x = p.x * m[0][0] + p.y * m[1][0] + p.z * m[2][0] + float(s.view_center[0]);
    const float y = p.x * m[0][1] + p.y * m[1][1] + p.z * m[2][1] + float(s.view_center[1]);
    const float z = p.x * m[0][2] + p.y * m[1][2] + p.z * m[2][2];
    const Vec3 n = s.vertex_normals[i];
    const auto& r = s.rotation_matrix;
    const float nx = n.x * r[0][0] + n.y * r[1][0] + n.z * r[2][0];
    const float ny = n.x * r[0][1] + n.y * r[1][1] + n.z * r[2][1];
    const uint32_t texel = s.shade_map[size_t(map_coordinate(ny) * 512 + map_coordinate(nx))];
    const PackedPoint point = pack_view_point(x, y);
    return {point_x(point),          point_y(point),           int(texel & 255),
            int((texel >> 8) & 255), int((texel >> 16) & 255), low16_of_rounded(z)};
}

struct EdgePoint {
    int x, red, green, blue, depth;
};

inline void span(int y, EdgePoint p1, EdgePoint p2, int width, int height, uint32_t* frame,
                 int32_t* depth) {
    if (y < 0 || y >= height || p1.x == p2.x) return;
    if (p1.x > p2.x) std::swap(p1, p2);
    int x1 = p1.x, x2 = p2.x;
    if (x1 >= width || x2 <= 0) return;
    const int r = 32768 / (x2 - x1);
    // 64 bits, because a depth difference in 256ths times r can pass the range of int. The shift
    // rounds down: over 10 pixels r is 3276, so a rise of 5 gives 0 a pixel and a fall of 5 gives
    // -1.
    const int dz = int((int64_t(p2.depth - p1.depth) * r) >> 15);
    const int dr = ((p2.red - p1.red) * r) >> 7;
    const int dg = ((p2.green - p1.green) * r) >> 7;
    const int db = ((p2.blue - p1.blue) * r) >> 7;
    int z = p1.depth, red = p1.red, green = p1.green, blue = p1.blue;
    if (x1 <= 0) {
        // The colours are still whole here, so the skipped part is rounded down: with x1 = -3 and
        // dr = 100, red moves by 300 >> 8 = 1 and the other 44/256 is lost. Scaling by 256 first
        // would change the picture.
        const int n = -x1;
        z += dz * n;
        red += (dr * n) >> 8;
        green += (dg * n) >> 8;
        blue += (db * n) >> 8;
        x1 = 0;
    }
    if (x2 > width) x2 = width;
    red *= 256;
    green *= 256;
    blue *= 256;
    for (int x = x1; x < x2; ++x) {
        const size_t i = size_t(y * width + x);
        // Only a strictly nearer pixel wins, so at equal depth the face drawn first stays.
        if (z < depth[i]) {
            depth[i] = z;
            auto byte = [](int c) { return uint32_t(std::clamp(c >> 8, 0, 255)); };
            frame[i] = byte(red) << 16 | byte(green) << 8 | byte(blue);
        }
        z += dz;
        red += dr;
        green += dg;
        blue += db;
    }
}

struct Edge {
    int x, depth, red, green, blue;
    void add(const Edge& s) {
        x += s.x;
        depth += s.depth;
        red += s.red;
        green += s.green;
        blue += s.blue;
    }
    EdgePoint point() const { return {x >> 8, red >> 8, green >> 8, blue >> 8, depth}; }
};

inline Edge start(const Vertex& v) {
    return {v.x * 256, v.depth * 256, v.red * 256, v.green * 256, v.blue * 256};
}

inline Edge step(const Vertex& a, const Vertex& b) {
    const int dy = b.y - a.y;
    if (dy == 0) return {0, 0, 0, 0, 0};
    const int r = 32768 / dy;
    // Over 80 rows r is 409, so 80 columns give 32720 >> 7 = 255 a row, just under one pixel, and
    // the edge ends short of its corner.
    return {((b.x - a.x) * r) >> 7, ((b.depth - a.depth) * r) >> 7, ((b.red - a.red) * r) >> 7,
            ((b.green - a.green) * r) >> 7, ((b.blue - a.blue) * r) >> 7};
}

inline void triangle(Vertex a, Vertex b, Vertex c, int width, int height, uint32_t* frame,
                     int32_t* depth) {
    for (;;) {
        if (a.y > b.y) std::swap(a, b);
        if (b.y <= c.y) break;
        std::swap(b, c);
    }
    const Edge long_step = step(a, c), upper = step(a, b), lower = step(b, c);
    Edge long_edge = start(a), short_edge = start(a);
    for (int y = a.y; y < b.y; ++y) {
        span(y, long_edge.point(), short_edge.point(), width, height, frame, depth);
        long_edge.add(long_step);
        short_edge.add(upper);
    }
    // Restarting at b discards the rounding error the upper edge gathered; the long edge carries
    // on from its own sum.
    short_edge = start(b);
    for (int y = b.y; y < c.y; ++y) {
        span(y, long_edge.point(), short_edge.point(), width, height, frame, depth);
        long_edge.add(long_step);
        short_edge.add(lower);
    }
}

// The whole mode-2 frame of the scene as it stands after render_frame has
// built its matrices: frame cleared to 0, depths to the far value.
inline void render_mode2(const Scene& s, std::vector<uint32_t>& frame,
                         std::vector<int32_t>& depth) {
    const int w = s.render_width, h = s.render_height;
    frame.assign(size_t(w * h), 0);
    depth.assign(size_t(w * h), kFarDepthFixed);
    std::vector<Vertex> v;
    for (size_t i = 0; i < size_t(s.vertex_count); ++i) v.push_back(set_up_vertex(s, i));
    for (size_t f = 0; f < size_t(s.face_count); ++f) {
        const Face& face = s.faces[f];
        triangle(v[face.a], v[face.b], v[face.c], w, h, frame.data(), depth.data());
    }
}

} // namespace reference
