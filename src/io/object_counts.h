#pragma once
// The vertex and face totals an object reader finds in a file.

#include <cstdint>

struct ObjectCounts {
    int32_t vertex_count = 0;
    int32_t face_count = 0;
};
