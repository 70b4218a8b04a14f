#include "pipeline/motion_blur.h"

#include <algorithm>

#include "core/contract.h"
#include "core/simd.h"

void motion_blur(uint32_t* frame, int width, int height) {
    LUMENORA_ASSERT(width >= 0 && width % 4 == 0, "rows of whole groups of four pixels");
    const size_t w = size_t(width);
    if (height < 4) {
        std::fill_n(frame, w * size_t(std::max(height, 0)), 0u);
        return;
    }
    std::fill_n(frame, w, 0u);
    // pixel offsets of the first group of row 1 and one past the last of row H - 4
    const size_t end = w * size_t(height - 3);
    for (size_t p = w; p < end; p += 4) {
        const U8x16 vertical = avg16(load16(frame + p + w), load16(frame + p - w));
        const U8x16 horizontal = avg16(load16(frame + p - 4), load16(frame + p + 4));
        store16(frame + p, decrement16(avg16(vertical, horizontal)));
    }
    std::fill_n(frame + end, w, 0u);
}
