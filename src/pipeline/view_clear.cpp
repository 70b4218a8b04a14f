/*
 * Splits the part into runs of adjacent pixels and fills each run in the depth buffer, the frame
 * or both, from one shared pixel index.
 */
#include "pipeline/view_clear.h"

#include <cstddef>

#include "core/contract.h"
#include "core/vector_ops.h"
#include "pipeline/raster_stage.h"

void clear_view_part(const RasterTarget& target, RasterBand part, ViewClear clear, int mode) {
    LUMENORA_ASSERT(0 <= part.top && part.top <= part.bottom && part.bottom <= target.height &&
                        0 <= part.left && part.left <= part.right && part.right <= target.width,
                    "a cleared part lies in the target");
    if (!clear.depth && !clear.frame) return;
    const uint32_t far = far_depth_bits(mode);
    const size_t words = size_t(depth_words(mode));
    const size_t width = size_t(part.right - part.left);
    // whole rows are one run of words, a tile's rows one run each
    const bool whole_rows = part.left == 0 && part.right == target.width;
    const int runs = whole_rows ? 1 : part.bottom - part.top;
    // Counted in pixels: rows 10 to 13 of a target 640 wide make one run of 2560, while columns 64
    // to 127 of them make four runs of 64.
    const size_t run = whole_rows ? width * size_t(part.bottom - part.top) : width;
    uint32_t* depth = reinterpret_cast<uint32_t*>(target.depth);
    for (int i = 0; i < runs; ++i) {
        const size_t begin = size_t(part.top + i) * size_t(target.width) + size_t(part.left);
        // A pixel takes `words` depth words but one frame word, so only the depth offset and
        // length are scaled.
        if (clear.depth) fill_words(depth + begin * words, far, run * words);
        if (clear.frame) fill_words(target.frame + begin, 0, run);
    }
}
