#pragma once
// Two runs of eight pixels lit at once in sixteen lanes where the build has
// them (raster/tile_shading16.h), for the passes of weighted transparency and
// depth peeling that hand their runs over in pairs (WaitingRun). Each lane
// gets the bits the eight-lane kernels give it.

#include <cstdint>

#include "core/simd.h"
#include "raster/tile_shading16.h"
#include "raster/tile_shading8.h"

#if !defined(LUMENORA_SCALAR)

// lit_texels8 of a group, its normals made unit.
LUMENORA_WIDE inline void lit_texels8(const TileInputs& in, const LitTexels8& lit, F32x8 c[3]) {
    lit_texels8(in, lit.s, lit.t, unit_normals8(lit.normal.x, lit.normal.y, lit.normal.z),
                lit.highlight, c);
}

// weighted_texel_pixels8 of a group's lit texels and its weights.
LUMENORA_WIDE inline I32x8 weighted_colours8(const TileInputs& in, const LitTexels8& lit,
                                             F32x8 weight) {
    F32x8 c[3];
    lit_texels8(in, lit, c);
    return weighted_texel_pixels8(c, weight);
}

#if defined(LUMENORA_WIDE_AVX512)
// weighted_colours8 of both groups in sixteen lanes.
LUMENORA_WIDE inline void weighted_colours_pair(const TileInputs& in, const LitTexels8& first,
                                                F32x8 first_weight, const LitTexels8& second,
                                                F32x8 second_weight, I32x8& first_colour,
                                                I32x8& second_colour) {
    F32x16 c[3];
    lit_texels_pair16(in, first, second, c);
    const I32x16 colour = weighted_texel_pixels16(c, join16(first_weight, second_weight));
    first_colour = first_half(colour);
    second_colour = second_half(colour);
}
#endif

// A run of eight pixels of weighted transparency or depth peeling ready to
// light (lit, its weights, the bits of the lanes drawn), from view pixel i.
struct WeightedRun8 {
    LitTexels8 lit;
    F32x8 weight;
    int drawn;
    int i;
};

// Runs lit two at a time where the build has sixteen lanes: a run waits
// until a second comes, then both are lit and added to the frame; the one
// left waiting is added by finish. The kernels only add to the frame, so a
// run may wait past other pixels' sums. With eight lanes alone each run is
// lit as it comes.
class WaitingRun {
  public:
    LUMENORA_WIDE void add(const TileInputs& in, const WeightedRun8& run) {
#if defined(LUMENORA_WIDE_AVX512)
        if (!waiting_) {
            run_ = run;
            waiting_ = true;
            return;
        }
        I32x8 first, second;
        weighted_colours_pair(in, run_.lit, run_.weight, run.lit, run.weight, first, second);
        add_run(in, run_, first);
        add_run(in, run, second);
        waiting_ = false;
#else
        add_run(in, run, weighted_colours8(in, run.lit, run.weight));
#endif
    }
    LUMENORA_WIDE void finish(const TileInputs& in) {
        if (waiting_) add_run(in, run_, weighted_colours8(in, run_.lit, run_.weight));
        waiting_ = false;
    }

  private:
    // a lane not drawn adds 0
    LUMENORA_WIDE static void add_run(const TileInputs& in, const WeightedRun8& run, I32x8 colour) {
        add_pixels8(in.target.frame + run.i, colour & lanes_of_bits8(run.drawn));
    }

    WeightedRun8 run_; // read only while a run waits
    bool waiting_ = false;
};

#endif
