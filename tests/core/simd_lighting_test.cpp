// The per-pixel lighting helpers against their scalar twins on random lanes.
// In the scalar build both sides are the twins and the comparisons hold
// trivially.

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include "core/simd.h"

namespace {

using Floats = std::array<float, 4>;

// Mixed sizes and signs, with zeros, infinities and NaN now and then.
struct FloatSource {
    // A fixed seed, so that a failing round comes up again on the next run.
    std::mt19937 random{1234};
    float next() {
        // Each special value comes up about once in 64 draws, so about one lane in 16 is special.
        const uint32_t pick = random() % 64;
        if (pick == 0) return 0.0f;
        if (pick == 1) return -0.0f;
        if (pick == 2) return std::numeric_limits<float>::infinity();
        if (pick == 3) return std::numeric_limits<float>::quiet_NaN();
        std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
        // The power of two runs from 2^-20 to 2^19, which mixes lanes of very different size in
        // one vector.
        return unit(random) * std::ldexp(1.0f, int(random() % 40) - 20);
    }
    // Braces evaluate from left to right, so the lanes are drawn in a fixed order.
    Floats four() { return {next(), next(), next(), next()}; }
};

#if !defined(LUMENORA_SCALAR)
// Left out of the scalar build, where F32x4 and I32x4 are the scalar types themselves and these
// overloads would define the ones below twice.
Floats lanes_of(F32x4 a) {
    Floats f;
    store4(f.data(), a);
    return f;
}
std::array<int32_t, 4> lanes_of(I32x4 a) {
    std::array<int32_t, 4> n;
    store4(n.data(), a);
    return n;
}
#endif
Floats lanes_of(scalar::F32x4 a) {
    Floats f;
    scalar::store4(f.data(), a);
    return f;
}
std::array<int32_t, 4> lanes_of(scalar::I32x4 a) {
    std::array<int32_t, 4> n;
    scalar::store4(n.data(), a);
    return n;
}

// Bit for bit, any NaN matching any NaN.
void expect_same(const Floats& a, const Floats& b, const char* what) {
    // Comparing bits tells -0.0f from 0.0f, which == would not. NaNs are skipped first because
    // their payloads may differ.
    for (size_t i = 0; i < 4; ++i) {
        if (std::isnan(a[i]) && std::isnan(b[i])) continue;
        EXPECT_EQ(std::bit_cast<uint32_t>(a[i]), std::bit_cast<uint32_t>(b[i]))
            << what << " lane " << i;
    }
}

} // namespace

TEST(SimdLighting, VectorHelpersGiveTheBitsOfTheirScalarTwins) {
    FloatSource source;
    for (int round = 0; round < 5000; ++round) {
        const Floats fa = source.four(), fb = source.four(), fc = source.four(), fn = source.four();
        const F32x4 a = load4(fa.data()), b = load4(fb.data()), c = load4(fc.data()),
                    n = load4(fn.data());
        const scalar::F32x4 sa = scalar::load4(fa.data()), sb = scalar::load4(fb.data()),
                            sc = scalar::load4(fc.data()), sn = scalar::load4(fn.data());
        expect_same(lanes_of(dot3(a, b)), lanes_of(scalar::dot3(sa, sb)), "dot3");
        expect_same(lanes_of(dot3_rows(a, b, c, n)), lanes_of(scalar::dot3_rows(sa, sb, sc, sn)),
                    "dot3_rows");
        // Squaring keeps the input from being negative; zeros and infinities still get through.
        expect_same(lanes_of(rsqrt_fast4(a * a)), lanes_of(scalar::rsqrt_fast4(sa * sa)),
                    "rsqrt_fast4");
        expect_same(lanes_of(broadcast_lane<2>(a)), lanes_of(scalar::broadcast_lane<2>(sa)),
                    "broadcast_lane");
        // A single value: the other three lanes of both arrays are filled with 0 and match.
        expect_same({lane_at<3>(a)}, {scalar::lane_at<3>(sa)}, "lane_at");
        EXPECT_EQ(lanes_of(less_equal4(a, b)), lanes_of(scalar::less_equal4(sa, sb)));
        // The input includes NaN and infinity, which have no integer value; the twin must still
        // give the same lane as the vector form.
        EXPECT_EQ(lanes_of(truncate4(a)), lanes_of(scalar::truncate4(sa)));
        F32x4 t[4] = {a, b, c, n};
        // transpose4 works in place, so both sides get copies of the four rows.
        scalar::F32x4 st[4] = {sa, sb, sc, sn};
        transpose4(t[0], t[1], t[2], t[3]);
        scalar::transpose4(st[0], st[1], st[2], st[3]);
        for (int k = 0; k < 4; ++k) expect_same(lanes_of(t[k]), lanes_of(st[k]), "transpose4");
        const uint32_t x = uint32_t(source.random()), y = uint32_t(source.random());
        expect_same(lanes_of(bytes_to_float4(x)), lanes_of(scalar::bytes_to_float4(x)),
                    "bytes_to_float4");
        EXPECT_EQ(add_bytes_saturate(x, y), scalar::add_bytes_saturate(x, y));
    }
}

TEST(SimdLighting, ReciprocalSquareRootIsTheCorrectlyRoundedValue) {
    // the portable form: the same bits as 1 / sqrt on every machine
    for (float v : {1.0f, 2.0f, 0.25f, 3.0f, 1e-6f, 12345.678f}) {
        // Exact bits are asked for, so a fast estimate that is merely close would fail. For 0.25f
        // the result is 2.0f.
        EXPECT_EQ(std::bit_cast<uint32_t>(lane(rsqrt_fast4(splat4(v)), 0)),
                  std::bit_cast<uint32_t>(1.0f / std::sqrt(v)))
            << v;
    }
}

TEST(SimdLighting, SaturatingByteSumsStopAt255) {
    struct Case {
        uint32_t a, b, sum;
    };
    // Each byte saturates by itself and carries nothing into its neighbour: in the second case
    // 0xFF + 0x01, 0x80 + 0x80 and 0xF0 + 0x7F all stop at 0xFF, while 0x01 + 0x01 gives 0x02.
    for (const Case& c :
         {Case{0x01020304u, 0x10203040u, 0x11223344u}, Case{0xFF80F001u, 0x01807F01u, 0xFFFFFF02u},
          Case{0u, 0xFFFFFFFFu, 0xFFFFFFFFu}}) {
        EXPECT_EQ(add_bytes_saturate(c.a, c.b), c.sum);
        EXPECT_EQ(scalar::add_bytes_saturate(c.a, c.b), c.sum);
    }
    uint8_t counts[16], ones[16];
    for (int i = 0; i < 16; ++i) {
        // 250 to 255, then 256 and 257 wrap to 0 and 1; the pattern runs twice.
        counts[i] = uint8_t(250 + i % 8);
        ones[i] = 1;
    }
    uint8_t out[16];
    store16(out, add_bytes_saturate16(load16(counts), load16(ones)));
    // The scalar twin is filled directly through its array, with the same sixteen bytes.
    scalar::U8x16 sc, so;
    std::memcpy(sc.v, counts, 16);
    std::memcpy(so.v, ones, 16);
    const scalar::U8x16 twin = scalar::add_bytes_saturate16(sc, so);
    for (int i = 0; i < 16; ++i) {
        // Only the lanes holding 255, at i = 5 and 13, must stay as they are.
        EXPECT_EQ(out[i], counts[i] == 255 ? 255 : counts[i] + 1) << i;
        EXPECT_EQ(twin.v[i], out[i]) << i;
    }
    // 250 .. 255, 0 and 1, twice: the sum of all sixteen bytes
    const uint32_t sum = 2 * (250 + 251 + 252 + 253 + 254 + 255 + 0 + 1);
    // The sum is 3032, far beyond a byte, so the addition has to widen.
    EXPECT_EQ(sum_bytes16(load16(counts)), sum);
    EXPECT_EQ(scalar::sum_bytes16(sc), sum);
}
