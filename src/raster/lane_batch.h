#pragma once
// The pixels of one triangle that its spans leave over after their runs of
// eight, put together in batches of eight for the eight-lane kernels of the
// transparent modes: lane k of a batch is pixel index[k] with its values.
// Each lane goes through the kernel's operations on its own, so a lane gives
// the bits it would give in a run. A batch of one triangle never holds a
// pixel twice, as a triangle covers each pixel once; one carried from
// triangle to triangle (CarriedPixels, modes 19 and 20) may.

#include <algorithm>
#include <cstdint>

#include "core/simd.h"
#include "core/tile_vertex.h"
#include "raster/tile_walk.h"

#if !defined(LUMENORA_SCALAR)

// V is the values the walk carries (TexNormal or the normal and depth F32x4).
template <typename V> struct PixelBatch8 {
    int32_t index[8];
    V values[8];
    int count = 0;
};

// Adds pixel `index` with its values; when the batch holds eight, calls
// flush(batch) and empties it.
template <typename V, typename Flush>
inline void add_to_batch(PixelBatch8<V>& batch, int index, const V& values, Flush&& flush) {
    batch.index[batch.count] = index;
    batch.values[batch.count] = values;
    if (++batch.count == 8) {
        flush(batch);
        batch.count = 0;
    }
}

// Fills the lanes from batch.count on with lane 0, so that a kernel reads
// only pixels and values of the triangle; returns the bits of the lanes
// held. batch.count is 1 to 8.
template <typename V> inline int pad_batch(PixelBatch8<V>& batch) {
    for (int k = batch.count; k < 8; ++k) {
        batch.index[k] = batch.index[0];
        batch.values[k] = batch.values[0];
    }
    return (1 << batch.count) - 1;
}

// Empties the batch at the end of a triangle. Eight lanes cost about as
// much for one pixel as for eight, so fewer than kFewestBatched pixels go
// one at a time to pixel(index, values), more to flush(batch) (the small
// triangles of a large mesh leave one or two).
inline constexpr int kFewestBatched = 4;
template <typename V, typename Flush, typename Pixel>
inline void finish_batch(PixelBatch8<V>& batch, Flush&& flush, Pixel&& pixel) {
    if (batch.count >= kFewestBatched) {
        flush(batch);
    } else {
        for (int k = 0; k < batch.count; ++k) pixel(batch.index[k], batch.values[k]);
    }
    batch.count = 0;
}

// True when the triangle's bounding box holds at least kBatchedBox pixels:
// the triangles of a large mesh cover a pixel or two each, too few for the
// batch to pay for its copies.
inline constexpr int kBatchedBox = 16;
inline bool worth_batching(const TileVertex& a, const TileVertex& b, const TileVertex& c) {
    const int x0 = std::min({point_x(a.point), point_x(b.point), point_x(c.point)});
    const int x1 = std::max({point_x(a.point), point_x(b.point), point_x(c.point)});
    const int y0 = std::min({point_y(a.point), point_y(b.point), point_y(c.point)});
    const int y1 = std::max({point_y(a.point), point_y(b.point), point_y(c.point)});
    return (x1 - x0) * (y1 - y0) >= kBatchedBox;
}

// The walk of one triangle for the eight-lane kernels (fill_tile_triangle_runs
// within clip, values_of(vertex) the values carried, rows `width` pixels
// apart): each run of eight to eight(i, its values), i the index of its first
// pixel; the pixels left over into `batch`, which goes to batch_kernel(batch)
// whenever it holds eight, and keeps the last ones.
template <typename ValuesOf, typename Eight, typename Batch>
void fill_tile_triangle_into_batch(const TileVertex& a, const TileVertex& b, const TileVertex& c,
                                   RasterBand clip, ValuesOf values_of, int width, Eight&& eight,
                                   Batch&& batch_kernel,
                                   PixelBatch8<decltype(values_of(a))>& batch) {
    using V = decltype(values_of(a));
    auto flush = [&](PixelBatch8<V>& full) { batch_kernel(full); };
    fill_tile_triangle_runs(
        a, b, c, clip, values_of, width,
        [&](int y, int x, const V& v) { add_to_batch(batch, y * width + x, v, flush); },
        [&](int i, const V* run, int groups) {
            if (groups == 2) return eight(i, run);
            for (int k = 0; k < 4; ++k) add_to_batch(batch, i + k, run[k], flush);
        });
}

// fill_tile_triangle_into_batch with a batch of its own, whose last pixels go
// at the triangle's end to batch_kernel or one(index, values) as finish_batch
// says.
template <typename ValuesOf, typename Eight, typename Batch, typename One>
void fill_tile_triangle_batched(const TileVertex& a, const TileVertex& b, const TileVertex& c,
                                RasterBand clip, ValuesOf values_of, int width, Eight&& eight,
                                Batch&& batch_kernel, One&& one) {
    PixelBatch8<decltype(values_of(a))> batch;
    fill_tile_triangle_into_batch(a, b, c, clip, values_of, width, eight, batch_kernel, batch);
    finish_batch(batch, batch_kernel, one);
}

// Lane k = words[index[k]], as gather8 reads a table.
LUMENORA_WIDE inline I32x8 gather_batch8(const int32_t* words, const int32_t index[8]) {
    return set8(words[index[0]], words[index[1]], words[index[2]], words[index[3]], words[index[4]],
                words[index[5]], words[index[6]], words[index[7]]);
}

// words[index[k]] = lane k of `values` for the batch's first `count` lanes.
LUMENORA_WIDE inline void scatter_batch8(int32_t* words, const int32_t index[8], I32x8 values,
                                         int count) {
    int32_t lanes[8];
    store8(lanes, values);
    for (int k = 0; k < count; ++k) words[index[k]] = lanes[k];
}

// add_pixels8 of a batch: frame[index[k]] gets lane k of colour with
// per-byte saturation where bit k of `lanes` is set, lane after lane, so that
// a pixel held twice gets both. Every lane adds, 0 where its bit is clear, so
// that no branch depends on the bits (a padded lane adds 0 to its pixel
// again).
LUMENORA_WIDE inline void add_batch_pixels8(uint32_t* frame, const int32_t index[8], I32x8 colour,
                                            int lanes) {
    uint32_t bytes[8];
    store8(bytes, colour);
    for (int k = 0; k < 8; ++k) {
        uint32_t& pixel = frame[index[k]];
        pixel = add_bytes_saturate(pixel, (lanes >> k & 1) ? bytes[k] : 0u);
    }
}

#endif
