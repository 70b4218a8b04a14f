#include "core/rand_range.h"

int32_t rand_range(Scene& scene, int32_t lo, int32_t hi) {
    // add 0x9248, then rotate right by 3 within 16 bits
    uint32_t seed = (uint32_t(scene.rand_seed) + 0x9248u) & 0xFFFFu;
    seed = ((seed >> 3) | (seed << 13)) & 0xFFFFu;
    scene.rand_seed = uint16_t(seed);
    // the range times the state, a 16 x 16 -> 32-bit product; its high half
    // is below the range
    uint32_t product = (uint32_t(hi - lo) & 0xFFFFu) * seed;
    return int16_t(uint16_t(uint32_t(lo) + (product >> 16)));
}
