// The eight- and sixteen-lane map reads that take one load for neighbouring
// entries, against reading each lane's words one by one: the near runs they
// load at once, the runs too wide or out of order for that, and the map's last
// words.

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <vector>

#include "core/scene.h"
#include "core/simd.h"
#include "raster/map_index.h"
#include "raster/tile_shading16.h"
#include "raster/tile_shading8.h"

#if !defined(LUMENORA_SCALAR)
namespace {

using Entries = std::array<uint32_t, 8>;

std::vector<uint32_t> random_map() {
    std::mt19937 random{77};
    std::vector<uint32_t> map(static_cast<size_t>(kMapEntries));
    for (uint32_t& word : map) word = uint32_t(random());
    return map;
}

LUMENORA_WIDE Entries gathered(const std::vector<uint32_t>& map, const Entries& index) {
    Entries out;
    store8(out.data(), map_gather8(map.data(), load8(index.data())));
    return out;
}

// The four words of each lane's square, in the order v00, v10, v01, v11.
LUMENORA_WIDE std::array<Entries, 4> squares(const std::vector<uint32_t>& map,
                                             const Entries& index) {
    I32x8 v[4];
    texel_squares8(map.data(), load8(index.data()), v[0], v[1], v[2], v[3]);
    std::array<Entries, 4> out;
    for (int k = 0; k < 4; ++k) store8(out[size_t(k)].data(), v[k]);
    return out;
}

// Entries from `first` on, lane k at first + step[k].
template <size_t N> std::array<uint32_t, N> run_from(uint32_t first, std::array<uint32_t, N> step) {
    std::array<uint32_t, N> e;
    for (size_t k = 0; k < N; ++k) e[k] = first + step[k];
    return e;
}

// Each lane's four words as `squares` gives them, read one by one.
template <size_t N>
void expect_squares(const std::vector<uint32_t>& map, const std::array<uint32_t, N>& index,
                    const std::array<std::array<uint32_t, N>, 4>& out) {
    for (size_t k = 0; k < N; ++k) {
        const uint32_t i = index[k];
        EXPECT_EQ(out[0][k], map[i]) << "entry " << i;
        EXPECT_EQ(out[1][k], map[i + 1]) << "entry " << i;
        EXPECT_EQ(out[2][k], map[i + 512]) << "entry " << i;
        EXPECT_EQ(out[3][k], map[i + 513]) << "entry " << i;
    }
}

uint32_t entry(uint32_t column, uint32_t row) {
    return row * 512 + column;
}

// Lanes of entries anywhere a square can start.
template <size_t N> std::array<uint32_t, N> random_squares(std::mt19937& random) {
    std::array<uint32_t, N> e;
    for (uint32_t& k : e) k = entry(uint32_t(random() % 511), uint32_t(random() % 511));
    return e;
}

} // namespace

TEST(NearEntries, MapGatherReadsEveryLanesEntry) {
    if (!cpu_has_wide_lanes()) GTEST_SKIP() << "no eight-lane helpers here";
    const std::vector<uint32_t> map = random_map();
    const uint32_t last = uint32_t(kMapEntries) - 1;
    std::vector<Entries> cases = {
        run_from<8>(1000, {0, 0, 1, 1, 2, 3, 3, 4}),       // rising, in one load
        run_from<8>(1000, {7, 6, 5, 4, 3, 2, 1, 0}),       // falling: lane 7 lowest
        run_from<8>(1000, {0, 1, 2, 3, 4, 5, 6, 7}),       // seven apart, the widest near run
        run_from<8>(1000, {0, 1, 2, 3, 4, 5, 6, 8}),       // eight apart
        run_from<8>(1000, {5, 0, 0, 0, 0, 0, 0, 5}),       // inner lanes below both ends
        run_from<8>(1000, {0, 512, 1, 513, 2, 514, 3, 3}), // two map rows
        run_from<8>(511, {0, 1, 2, 3, 4, 5, 6, 7}),        // across a row's end
        run_from<8>(last - 7, {0, 1, 2, 3, 4, 5, 6, 7}),   // the map's last eight words
        run_from<8>(last - 6, {0, 1, 2, 3, 4, 5, 6, 6}),   // a load past the map's end
        {last, 0, 1, 2, 3, 4, 5, 6},                       // around the end to entry 0
    };
    std::mt19937 random{5};
    for (int i = 0; i < 200; ++i) {
        Entries e;
        for (uint32_t& entry : e) entry = uint32_t(random()) & last;
        cases.push_back(e);
    }
    for (const Entries& index : cases) {
        const Entries out = gathered(map, index);
        for (size_t k = 0; k < 8; ++k) EXPECT_EQ(out[k], map[index[k]]) << "entry " << index[k];
    }
}

TEST(NearEntries, TexelSquaresReadEveryLanesFourWords) {
    if (!cpu_has_wide_lanes()) GTEST_SKIP() << "no eight-lane helpers here";
    const std::vector<uint32_t> map = random_map();
    std::vector<Entries> cases = {
        run_from<8>(entry(40, 9), {0, 0, 1, 1, 2, 3, 3, 4}),
        run_from<8>(entry(40, 9), {6, 5, 4, 3, 2, 1, 0, 0}),
        run_from<8>(entry(40, 9), {0, 1, 2, 3, 4, 5, 6, 6}), // six apart: the squares' widest
        run_from<8>(entry(40, 9), {0, 1, 2, 3, 4, 5, 6, 7}), // seven apart
        run_from<8>(entry(40, 9), {0, 512, 0, 512, 1, 1, 2, 2}),
        run_from<8>(entry(503, 510), {0, 1, 2, 3, 4, 5, 6, 7}), // seven apart on the last row
        run_from<8>(entry(504, 510), {0, 1, 2, 3, 4, 5, 6, 6}), // the last run loaded at once
        run_from<8>(entry(505, 510), {0, 1, 2, 3, 4, 5, 5, 5}), // a load past the map's end
    };
    std::mt19937 random{6};
    for (int i = 0; i < 200; ++i) cases.push_back(random_squares<8>(random));
    for (const Entries& index : cases) expect_squares<8>(map, index, squares(map, index));
}
#endif

#if defined(LUMENORA_WIDE_AVX512)
namespace {

using Entries16 = std::array<uint32_t, 16>;

LUMENORA_WIDE std::array<Entries16, 4> squares16(const std::vector<uint32_t>& map,
                                                 const Entries16& index) {
    I32x16 v[4];
    texel_squares16(map.data(), {_mm512_loadu_si512(index.data())}, v[0], v[1], v[2], v[3]);
    std::array<Entries16, 4> out;
    for (int k = 0; k < 4; ++k) _mm512_storeu_si512(out[size_t(k)].data(), v[k].v);
    return out;
}

} // namespace

TEST(NearEntries, SixteenLaneTexelSquaresReadEveryLanesFourWords) {
    if (!cpu_has_wide_lanes()) GTEST_SKIP() << "no sixteen-lane helpers here";
    const std::vector<uint32_t> map = random_map();
    const Entries16 rising = {0, 1, 1, 2, 3, 3, 4, 5, 6, 6, 7, 8, 9, 10, 11, 12};
    const Entries16 widest = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 14};
    const Entries16 too_wide = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    const Entries16 last_row = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 13, 13};
    Entries16 falling;
    for (size_t k = 0; k < 16; ++k) falling[k] = widest[15 - k];
    // two groups of eight, each near on its own but on rows apart
    Entries16 two_rows = rising;
    for (size_t k = 8; k < 16; ++k) two_rows[k] += 5 * 512;
    std::vector<Entries16> cases = {
        run_from<16>(entry(40, 9), rising),
        run_from<16>(entry(40, 9), falling), // lane 15 lowest
        run_from<16>(entry(40, 9), widest),  // fourteen apart: the squares' widest
        run_from<16>(entry(40, 9), too_wide),
        run_from<16>(entry(40, 9), two_rows),
        run_from<16>(entry(496, 510), widest),   // the last run loaded at once
        run_from<16>(entry(497, 510), last_row), // a load past the map's end
        run_from<16>(entry(495, 510), too_wide), // fifteen apart on the last row
    };
    std::mt19937 random{7};
    for (int i = 0; i < 200; ++i) cases.push_back(random_squares<16>(random));
    for (const Entries16& index : cases) expect_squares<16>(map, index, squares16(map, index));
}
#endif
