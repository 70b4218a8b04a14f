// Every four-lane helper against its scalar twin on random lanes. In the
// scalar build both sides are the twins and the comparisons hold trivially.

#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include <gtest/gtest.h>

#include "core/simd.h"

namespace {

using Floats = std::array<float, 4>;
using Ints = std::array<int32_t, 4>;

// Rounds for each randomized test; the tests stop at the first mismatch through ASSERT, so one
// broken helper does not report thousands of failures.
constexpr int kRounds = 20000;

// Supplies the random input for the tests below. GoogleTest builds a new fixture for each test, so
// each one starts from the same seed and draws the same values whichever other tests run. The
// helpers outside the class bring vector and scalar results to plain integer lanes, which the
// tests then compare.
class SimdTwins : public ::testing::Test {
  protected:
    std::mt19937 random{20240601};

    // Mostly ordinary values, with ties, signed zeros, out-of-range values,
    // infinities and NaNs mixed in.
    float any_float() {
        // 0.5f, 1.5f and 2.5f lie halfway between integers and test rounding. 2.1e9f still fits an
        // int32_t, while 3e9f, -3e9f and -2.2e9f do not. 1e-40f is a denormal.
        static constexpr float kSpecial[] = {0.0f,
                                             -0.0f,
                                             0.5f,
                                             1.5f,
                                             2.5f,
                                             -2.5f,
                                             3e9f,
                                             -3e9f,
                                             2.1e9f,
                                             -2.2e9f,
                                             1e-40f,
                                             std::numeric_limits<float>::infinity(),
                                             -std::numeric_limits<float>::infinity(),
                                             std::numeric_limits<float>::quiet_NaN()};
        // About one value in eight is special, so many vectors hold special and ordinary lanes
        // side by side.
        if (random() % 8 == 0) return kSpecial[random() % std::size(kSpecial)];
        return std::uniform_real_distribution<float>(-70000.0f, 70000.0f)(random);
    }
    // Whole 32-bit patterns, or small values around the byte and word range.
    int32_t any_int() {
        // Half of the values use the full 32 bits, which makes sums overflow and sets sign bits
        // often.
        if (random() % 2 == 0) return int32_t(random());
        // The range passes 255, 32767 and 65535 on both sides of zero, the limits at which
        // narrowing to bytes or words changes a value.
        return std::uniform_int_distribution<int32_t>(-70000, 70000)(random);
    }
    Floats floats() { return {any_float(), any_float(), any_float(), any_float()}; }
    Ints ints() { return {any_int(), any_int(), any_int(), any_int()}; }
    uint32_t word() { return uint32_t(random()); }
};

// Compared as floats, a NaN would differ from itself and -0.0f would equal 0.0f; as integers each
// lane stands for its exact bits.
Ints bits(const Floats& f) {
    Ints n;
    std::memcpy(n.data(), f.data(), sizeof n);
    return n;
}

// The lanes of each side's result, as integers (floats by their bits). In the
// scalar build both sides have the twins' types.
#if !defined(LUMENORA_SCALAR)
Ints lanes_of(F32x4 a) {
    Floats f;
    store4(f.data(), a);
    return bits(f);
}
// Integer lanes need no conversion, so float and integer results end up in the same type and share
// the comparisons.
Ints lanes_of(I32x4 a) {
    Ints n;
    store4(n.data(), a);
    return n;
}
#endif
Ints lanes_of(scalar::F32x4 a) {
    Floats f;
    scalar::store4(f.data(), a);
    return bits(f);
}
Ints lanes_of(scalar::I32x4 a) {
    Ints n;
    scalar::store4(n.data(), a);
    return n;
}

// NaN results agree when both sides give a NaN, whatever its payload.
bool same_lanes(const Ints& a, const Ints& b) {
    // The lanes are turned back into floats only to recognise NaNs. Differing bits are accepted
    // just when both sides are NaN; 0.0f against -0.0f is still a mismatch.
    for (int i = 0; i < 4; ++i) {
        float fa, fb;
        std::memcpy(&fa, &a[size_t(i)], 4);
        std::memcpy(&fb, &b[size_t(i)], 4);
        if (a[size_t(i)] != b[size_t(i)] && !(std::isnan(fa) && std::isnan(fb))) return false;
    }
    return true;
}

} // namespace

TEST_F(SimdTwins, FloatArithmeticMinMaxAndCompareGiveTheSameBits) {
    for (int n = 0; n < kRounds; ++n) {
        const Floats a = floats(), b = floats();
        const F32x4 va = load4(a.data()), vb = load4(b.data());
        const scalar::F32x4 sa = scalar::load4(a.data()), sb = scalar::load4(b.data());
        // Infinities and NaNs among the inputs produce NaN results, for instance infinity minus
        // infinity, whose payload may differ; hence same_lanes here and not plain equality.
        ASSERT_TRUE(same_lanes(lanes_of(va + vb), lanes_of(sa + sb)));
        ASSERT_TRUE(same_lanes(lanes_of(va - vb), lanes_of(sa - sb)));
        ASSERT_TRUE(same_lanes(lanes_of(va * vb), lanes_of(sa * sb)));
        ASSERT_TRUE(same_lanes(lanes_of(va / vb), lanes_of(sa / sb)));
        // NaN lanes of min and max give the second operand on both sides
        ASSERT_EQ(lanes_of(min4(va, vb)), lanes_of(scalar::min4(sa, sb)));
        ASSERT_EQ(lanes_of(max4(va, vb)), lanes_of(scalar::max4(sa, sb)));
        ASSERT_EQ(lanes_of(less4(va, vb)), lanes_of(scalar::less4(sa, sb)));
        // Halfway values such as 2.5f must go the same way on both sides, and values with no
        // int32_t equivalent, such as 3e9f or NaN, must give the same lane too.
        ASSERT_EQ(lanes_of(round4(va)), lanes_of(scalar::round4(sa)));
        // n % 4 takes each lane index in turn. Reading a lane must not change it, so even the bits
        // of a NaN have to match.
        const float vector_lane = lane(va, n % 4), scalar_lane = scalar::lane(sa, n % 4);
        ASSERT_EQ(std::memcmp(&vector_lane, &scalar_lane, 4), 0) << n;
    }
}

TEST_F(SimdTwins, IntegerLanesWrapShiftSelectAndConvertAlike) {
    for (int n = 0; n < kRounds; ++n) {
        const Ints a = ints(), b = ints(), m = ints();
        // vm comes from a comparison and not from random bits, so select4 and maskbits4 below get
        // masks of the kind that comparisons produce.
        const I32x4 va = load4(a.data()), vb = load4(b.data()), vm = less4(load4(m.data()), vb);
        const scalar::I32x4 sa = scalar::load4(a.data()), sb = scalar::load4(b.data()),
                            sm = scalar::less4(scalar::load4(m.data()), sb);
        // 0 to 31; a shift by 32 would be undefined for a plain 32-bit integer in C++.
        const int shift = int(random() % 32);
        // Full-range lanes overflow often, and both sides must wrap: 2147483647 + 1 gives
        // -2147483648.
        ASSERT_EQ(lanes_of(va + vb), lanes_of(sa + sb));
        ASSERT_EQ(lanes_of(va - vb), lanes_of(sa - sb));
        ASSERT_EQ(lanes_of(va & vb), lanes_of(sa & sb));
        ASSERT_EQ(lanes_of(va | vb), lanes_of(sa | sb));
        ASSERT_EQ(lanes_of(vm), lanes_of(sm));
        ASSERT_EQ(maskbits4(vm), scalar::maskbits4(sm));
        ASSERT_EQ(lanes_of(select4(vm, va, vb)), lanes_of(scalar::select4(sm, sa, sb)));
        // Half of the full-range lanes are negative, so a difference in how the sign bit is
        // shifted would show.
        ASSERT_EQ(lanes_of(shift_right4(va, shift)), lanes_of(scalar::shift_right4(sa, shift)));
        ASSERT_EQ(lanes_of(shift_left4(va, shift)), lanes_of(scalar::shift_left4(sa, shift)));
        ASSERT_EQ(lanes_of(to_float4(va)), lanes_of(scalar::to_float4(sa)));
        ASSERT_EQ(lanes_of(as_float4(va)), lanes_of(scalar::as_float4(sa)));
        ASSERT_EQ(lanes_of(subtract_bytes_saturate4(va, vb)),
                  lanes_of(scalar::subtract_bytes_saturate4(sa, sb)));
        // Four separate values, so a side that filled its lanes in another order would be caught.
        ASSERT_EQ(lanes_of(set4(a[0], a[1], a[2], a[3])),
                  lanes_of(scalar::set4(a[0], a[1], a[2], a[3])));
        ASSERT_EQ(lanes_of(splat4(a[1])), lanes_of(scalar::splat4(a[1])));
        // lanes of a against lanes of a or b: some equal, some not
        const I32x4 vab = select4(vm, va, vb);
        const scalar::I32x4 sab = scalar::select4(sm, sa, sb);
        // Two independent random lanes are almost never equal. vab takes its lane from a where the
        // mask is set, so both answers of equal4 occur.
        ASSERT_EQ(lanes_of(equal4(va, vab)), lanes_of(scalar::equal4(sa, sab)));
    }
}

TEST_F(SimdTwins, PixelAndByteHelpersGiveTheSameBytes) {
    for (int n = 0; n < kRounds; ++n) {
        const Ints a = ints(), b = ints(), c = ints(), d = ints();
        const uint32_t x = word(), y = word();
        const I32x4 va = load4(a.data()), vb = load4(b.data()), vc = load4(c.data()),
                    vd = load4(d.data());
        const scalar::I32x4 sa = scalar::load4(a.data()), sb = scalar::load4(b.data()),
                            sc = scalar::load4(c.data()), sd = scalar::load4(d.data());
        // Most lanes lie outside 0 to 255, so this also compares what packing does with values
        // that do not fit a byte.
        ASSERT_EQ(pack_bytes4(va), scalar::pack_bytes4(sa));
        // The single-pixel forms take four bytes packed in one word; the forms with a 4 at the
        // end, below, work on four such words at once.
        ASSERT_EQ(multiply_bytes(x, y), scalar::multiply_bytes(x, y));
        ASSERT_EQ(subtract_bytes_saturate(x, y), scalar::subtract_bytes_saturate(x, y));
        ASSERT_EQ(scale_bytes(x, va), scalar::scale_bytes(x, sa));
        ASSERT_EQ(lanes_of(pack_pixels4(va, vb, vc)), lanes_of(scalar::pack_pixels4(sa, sb, sc)));
        ASSERT_EQ(lanes_of(pack_pixels4(va, vb, vc, vd)),
                  lanes_of(scalar::pack_pixels4(sa, sb, sc, sd)));
        ASSERT_EQ(lanes_of(add_bytes_saturate4(va, vb)),
                  lanes_of(scalar::add_bytes_saturate4(sa, sb)));
        ASSERT_EQ(lanes_of(multiply_bytes4(va, vb)), lanes_of(scalar::multiply_bytes4(sa, sb)));
        ASSERT_EQ(lanes_of(scale_bytes4(vd, va, vb, vc)),
                  lanes_of(scalar::scale_bytes4(sd, sa, sb, sc)));
        // bytes that are 0 now and then
        const uint32_t sparse = x & y & word();
        // Each bit of sparse is set with a chance of 1/8, so a byte is 0 about a third of the time
        // (7/8 to the eighth power is 0.34). In a plain random word it would be once in 256.
        ASSERT_EQ(lanes_of(zero_byte_lanes4(sparse)), lanes_of(scalar::zero_byte_lanes4(sparse)));
    }
}

TEST_F(SimdTwins, SixteenByteAverageAndDecrementAgree) {
    for (int n = 0; n < kRounds; ++n) {
        // The mask leaves 0 or 1 in each of the last four bytes, so decrement16 meets the bottom
        // of the byte range in nearly every round.
        const std::array<uint32_t, 4> a = {word(), word(), word(), word() & 0x01010101u};
        const std::array<uint32_t, 4> b = {word(), word(), word(), word()};
        std::array<uint32_t, 4> vector_out, scalar_out;
        // Two random bytes have an odd sum half of the time, so a different rounding of the half
        // would soon show.
        store16(vector_out.data(), avg16(load16(a.data()), load16(b.data())));
        scalar::store16(scalar_out.data(),
                        scalar::avg16(scalar::load16(a.data()), scalar::load16(b.data())));
        ASSERT_EQ(vector_out, scalar_out);
        store16(vector_out.data(), decrement16(load16(a.data())));
        scalar::store16(scalar_out.data(), scalar::decrement16(scalar::load16(a.data())));
        ASSERT_EQ(vector_out, scalar_out);
    }
}

TEST_F(SimdTwins, StoreThreeWritesThreeLanesAndLeavesTheFourth) {
    // 99 must not appear in the result: the 7 in the fourth place stands for a neighbouring value
    // that a three-float store must not touch.
    const Floats a = {1.5f, -2.0f, 3.25f, 99.0f};
    Floats vector_out = {7, 7, 7, 7}, scalar_out = {7, 7, 7, 7};
    store3(vector_out.data(), load4(a.data()));
    scalar::store3(scalar_out.data(), scalar::load4(a.data()));
    // Compared with written-out values and not only with the twin, so the same mistake on both
    // sides would be found. The outer parentheses keep the macro from splitting the braces at
    // their commas.
    EXPECT_EQ(vector_out, (Floats{1.5f, -2.0f, 3.25f, 7.0f}));
    EXPECT_EQ(scalar_out, vector_out);
}
