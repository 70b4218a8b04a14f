#pragma once
// 32768 / d, truncated toward zero: the one division of every Gouraud edge and
// span, looked up for the short lengths that make up nearly all of them.

#include <cstdint>

#include "core/contract.h"

struct GouraudReciprocals {
    int32_t of[4096];
    constexpr GouraudReciprocals() : of() {
        for (int d = 1; d < 4096; ++d) of[d] = 32768 / d;
    }
};
inline constexpr GouraudReciprocals kGouraudReciprocals{};

// d >= 1.
inline int32_t reciprocal_32768(int d) {
    LUMENORA_ASSERT(d >= 1, "a Gouraud edge or span is at least one long");
    return d < 4096 ? kGouraudReciprocals.of[d] : 32768 / d;
}
