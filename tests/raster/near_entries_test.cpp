// The eight-lane map reads that take one load for neighbouring entries,
// against reading each lane's words one by one: the near runs they load at
// once, the runs too wide or out of order for that, and the map's last words.

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <vector>

#include "core/scene.h"
#include "core/simd.h"
#include "raster/map_index.h"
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
Entries run_from(uint32_t first, std::array<uint32_t, 8> step) {
    Entries e;
    for (size_t k = 0; k < 8; ++k) e[k] = first + step[k];
    return e;
}

} // namespace

TEST(NearEntries, MapGatherReadsEveryLanesEntry) {
    if (!cpu_has_wide_lanes()) GTEST_SKIP() << "no eight-lane helpers here";
    const std::vector<uint32_t> map = random_map();
    const uint32_t last = uint32_t(kMapEntries) - 1;
    std::vector<Entries> cases = {
        run_from(1000, {0, 0, 1, 1, 2, 3, 3, 4}),       // rising, in one load
        run_from(1000, {7, 6, 5, 4, 3, 2, 1, 0}),       // falling: lane 7 lowest
        run_from(1000, {0, 1, 2, 3, 4, 5, 6, 7}),       // seven apart, the widest near run
        run_from(1000, {0, 1, 2, 3, 4, 5, 6, 8}),       // eight apart
        run_from(1000, {5, 0, 0, 0, 0, 0, 0, 5}),       // inner lanes below both ends
        run_from(1000, {0, 512, 1, 513, 2, 514, 3, 3}), // two map rows
        run_from(511, {0, 1, 2, 3, 4, 5, 6, 7}),        // across a row's end
        run_from(last - 7, {0, 1, 2, 3, 4, 5, 6, 7}),   // the map's last eight words
        run_from(last - 6, {0, 1, 2, 3, 4, 5, 6, 6}),   // a load past the map's end
        {last, 0, 1, 2, 3, 4, 5, 6},                    // around the end to entry 0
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
    auto entry = [](uint32_t column, uint32_t row) { return row * 512 + column; };
    std::vector<Entries> cases = {
        run_from(entry(40, 9), {0, 0, 1, 1, 2, 3, 3, 4}),
        run_from(entry(40, 9), {6, 5, 4, 3, 2, 1, 0, 0}),
        run_from(entry(40, 9), {0, 1, 2, 3, 4, 5, 6, 6}), // six apart: the squares' widest
        run_from(entry(40, 9), {0, 1, 2, 3, 4, 5, 6, 7}), // seven apart
        run_from(entry(40, 9), {0, 512, 0, 512, 1, 1, 2, 2}),
        run_from(entry(503, 510), {0, 1, 2, 3, 4, 5, 6, 7}), // seven apart on the last row
        run_from(entry(504, 510), {0, 1, 2, 3, 4, 5, 6, 6}), // the last run loaded at once
        run_from(entry(505, 510), {0, 1, 2, 3, 4, 5, 5, 5}), // a load past the map's end
    };
    std::mt19937 random{6};
    for (int i = 0; i < 200; ++i) {
        Entries e;
        for (uint32_t& k : e) k = entry(uint32_t(random() % 511), uint32_t(random() % 511));
        cases.push_back(e);
    }
    for (const Entries& index : cases) {
        const std::array<Entries, 4> out = squares(map, index);
        for (size_t k = 0; k < 8; ++k) {
            const uint32_t i = index[k];
            EXPECT_EQ(out[0][k], map[i]) << "entry " << i;
            EXPECT_EQ(out[1][k], map[i + 1]) << "entry " << i;
            EXPECT_EQ(out[2][k], map[i + 512]) << "entry " << i;
            EXPECT_EQ(out[3][k], map[i + 513]) << "entry " << i;
        }
    }
}
#endif
