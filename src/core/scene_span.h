#pragma once
// Views of the filled part of a scene array.

#include <span>

#include "core/scene.h"

// The first `count` elements of a scene array, never more than it holds.
template <typename T>
std::span<const T> scene_array_prefix(const AlignedBuffer<T>& array, int32_t count) {
    size_t n = count > 0 ? size_t(count) : 0;
    if (n > array.capacity()) n = array.capacity();
    return {array.data(), n};
}
