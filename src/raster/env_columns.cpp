#include "raster/env_columns.h"

#include <cstddef>

#include "raster/map_index.h"

void build_env_columns(const uint32_t* env, uint32_t* columns) {
    constexpr size_t kSide = size_t(kMapLast) + 1;
    for (size_t r = 0; r < kSide; ++r)
        for (size_t c = 0; c < kSide; ++c) columns[c * kSide + r] = env[r * kSide + c];
}
