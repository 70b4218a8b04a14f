#pragma once
// The pixels of one triangle that its spans leave over after their runs of
// eight, put together in batches of eight for the eight-lane kernels of the
// transparent modes: lane k of a batch is pixel index[k] with its values.
// Each lane goes through the kernel's operations on its own, so a lane gives
// the bits it would give in a run; a batch never holds a pixel twice, as a
// triangle covers each pixel once.

#include <algorithm>
#include <cstdint>

#include "core/simd.h"
#include "core/tile_vertex.h"
#include "raster/tile_walk.h"

#if !defined(LUMENORA_SCALAR)

struct PixelBatch8 {
    int32_t index[8];
    TexNormal values[8];
    int count = 0;
};

// Adds pixel `index` with its values; when the batch holds eight, calls
// flush(batch) and empties it.
template <typename Flush>
inline void add_to_batch(PixelBatch8& batch, int index, const TexNormal& values, Flush&& flush) {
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
inline int pad_batch(PixelBatch8& batch) {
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
template <typename Flush, typename Pixel>
inline void finish_batch(PixelBatch8& batch, Flush&& flush, Pixel&& pixel) {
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

// add_pixels8 of a batch: frame[index[k]] gets lane k of colour with
// per-byte saturation where bit k of `lanes` is set.
LUMENORA_WIDE inline void add_batch_pixels8(uint32_t* frame, const int32_t index[8], I32x8 colour,
                                            int lanes) {
    uint32_t bytes[8];
    store8(bytes, colour);
    for (int k = 0; k < 8; ++k) {
        if (lanes >> k & 1) frame[index[k]] = add_bytes_saturate(frame[index[k]], bytes[k]);
    }
}

#endif
