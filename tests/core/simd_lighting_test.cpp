#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include "core/simd.h"

namespace {

// Random floats of mixed sizes and signs, with zeros, infinities and NaN now
// and then, so that the vector forms meet the same special cases as the twins.
struct FloatSource {
    std::mt19937 random{1234};
    float next() {
        const uint32_t pick = random() % 64;
        if (pick == 0) return 0.0f;
        if (pick == 1) return -0.0f;
        if (pick == 2) return std::numeric_limits<float>::infinity();
        if (pick == 3) return std::numeric_limits<float>::quiet_NaN();
        std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
        return unit(random) * std::ldexp(1.0f, int(random() % 40) - 20);
    }
    F32x4 four() { return set4(next(), next(), next(), next()); }
};

uint32_t bits(float f) {
    return std::bit_cast<uint32_t>(f);
}

void expect_same_bits(F32x4 a, F32x4 b, const char* what) {
    for (int i = 0; i < 4; ++i) {
        const float x = lane(a, i), y = lane(b, i);
        // any NaN matches any NaN; every other value bit for bit
        if (std::isnan(x) && std::isnan(y)) continue;
        EXPECT_EQ(bits(x), bits(y)) << what << " lane " << i;
    }
}

void expect_same_lanes(I32x4 a, I32x4 b, const char* what) {
    for (int i = 0; i < 4; ++i) EXPECT_EQ(lane(a, i), lane(b, i)) << what << " lane " << i;
}

} // namespace

TEST(SimdLighting, VectorHelpersGiveTheBitsOfTheirScalarTwins) {
    FloatSource source;
    for (int round = 0; round < 2000; ++round) {
        const F32x4 a = source.four(), b = source.four(), c = source.four(), n = source.four();
        expect_same_bits(dot3(a, b), simd_scalar::dot3(a, b), "dot3");
        expect_same_bits(dot3_rows(a, b, c, n), simd_scalar::dot3_rows(a, b, c, n), "dot3_rows");
        const F32x4 squares = a * a;
        expect_same_bits(rsqrt_fast4(squares), simd_scalar::rsqrt_fast4(squares), "rsqrt_fast4");
        expect_same_bits(broadcast_lane<2>(a), simd_scalar::broadcast_lane<2>(a), "broadcast");
        EXPECT_EQ(bits(lane_at<3>(a)), bits(simd_scalar::lane_at<3>(a)));
        expect_same_lanes(less_equal4(a, b), simd_scalar::less_equal4(a, b), "less_equal4");
        expect_same_lanes(truncate4(a), simd_scalar::truncate4(a), "truncate4");
        const uint32_t x = uint32_t(source.random()), y = uint32_t(source.random());
        expect_same_bits(bytes_to_float4(x), simd_scalar::bytes_to_float4(x), "bytes_to_float4");
        EXPECT_EQ(add_bytes_saturate(x, y), simd_scalar::add_bytes_saturate(x, y));
    }
}

TEST(SimdLighting, ReciprocalSquareRootIsTheCorrectlyRoundedValue) {
    // the portable form: the same bits as 1 / sqrt on every machine
    for (float v : {1.0f, 2.0f, 0.25f, 3.0f, 1e-6f, 12345.678f}) {
        EXPECT_EQ(bits(lane(rsqrt_fast4(splat4(v)), 0)), bits(1.0f / std::sqrt(v))) << v;
    }
}

TEST(SimdLighting, SaturatingByteSumsStopAt255) {
    struct Case {
        uint32_t a, b, sum;
    };
    for (const Case& c :
         {Case{0x01020304u, 0x10203040u, 0x11223344u}, Case{0xFF80F001u, 0x01807F01u, 0xFFFFFF02u},
          Case{0u, 0xFFFFFFFFu, 0xFFFFFFFFu}}) {
        EXPECT_EQ(add_bytes_saturate(c.a, c.b), c.sum);
        EXPECT_EQ(simd_scalar::add_bytes_saturate(c.a, c.b), c.sum);
    }
    uint8_t counts[16], ones[16];
    for (int i = 0; i < 16; ++i) {
        counts[i] = uint8_t(250 + i % 8);
        ones[i] = 1;
    }
    uint8_t out[16], twin[16];
    store16(out, add_bytes_saturate16(load16(counts), load16(ones)));
    store16(twin, simd_scalar::add_bytes_saturate16(load16(counts), load16(ones)));
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(out[i], counts[i] == 255 ? 255 : counts[i] + 1) << i;
        EXPECT_EQ(twin[i], out[i]) << i;
    }
}

TEST(SimdLighting, TransposeTurnsRowsIntoColumns) {
    F32x4 a = set4(0.0f, 1.0f, 2.0f, 3.0f), b = set4(4.0f, 5.0f, 6.0f, 7.0f),
          c = set4(8.0f, 9.0f, 10.0f, 11.0f), d = set4(12.0f, 13.0f, 14.0f, 15.0f);
    transpose4(a, b, c, d);
    const F32x4 rows[4] = {a, b, c, d};
    for (int r = 0; r < 4; ++r)
        for (int k = 0; k < 4; ++k) EXPECT_EQ(lane(rows[r], k), float(4 * k + r));
}
