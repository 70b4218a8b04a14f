#pragma once
// The pixels a tile's triangles leave over from their runs of eight, carried
// from one triangle to the next by the shading passes whose kernels only add
// to the frame (modes 19 and 20): a pixel's colour there depends on its own
// values and the finished lists alone, and saturating byte sums of
// non-negative bytes give the same bytes in any order, so a batch may take
// pixels of several triangles, a pixel even twice. Small triangles, which
// leave most of their pixels over, then fill batches of eight too. For the
// same reason a run of eight may wait for the next, even a later
// triangle's, to be lit with it.

#include "raster/lane_batch.h"
#include "raster/tile_pairs.h"
#include "raster/tile_walk.h"

struct CarriedPixels {
#if !defined(LUMENORA_SCALAR)
    PixelBatch8<TexNormal> batch;
    WaitingRun run;
#endif
};
