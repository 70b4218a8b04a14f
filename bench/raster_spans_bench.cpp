// Pixels per second of the span routines on one 1520-pixel row and on short
// rows, four pixels at a time (second argument 4) and eight (8, where the
// processor has the eight-lane helpers; else four again). Every pixel passes the depth test: the
// span's depths are reset before each draw, and the figures include that reset (a block copy from a
// far row, far cheaper than the span; a store loop would cost about one cycle a pixel, as much as
// the flat span itself).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <bit>
#include <vector>

#include "core/scene.h"
#include "raster/bump_fill.h"
#include "raster/double_texture_fill.h"
#include "raster/flat_fill.h"
#include "raster/gouraud_triangle.h"
#include "raster/shaded_texture_fill.h"
#include "raster/texture_triangle.h"

namespace {

constexpr int kWidth = 1520;

struct Row {
    std::vector<uint32_t> frame = std::vector<uint32_t>(kWidth, 0);
    std::vector<int32_t> depth = std::vector<int32_t>(kWidth, kFarDepthFixed);
    std::vector<int32_t> far_row = std::vector<int32_t>(kWidth, 0);
    std::vector<uint32_t> map = std::vector<uint32_t>(size_t(kMapEntries), 0x00808080);
    std::vector<uint8_t> bump = std::vector<uint8_t>(size_t(kMapEntries), 7);
    RasterTarget target() { return {frame.data(), depth.data(), kWidth, 1}; }
    std::vector<uint32_t> slopes = std::vector<uint32_t>(size_t(kMapEntries), 0); // of heights 7
    // one texel everywhere: the map is its own columns
    BumpMaps maps() const {
        return {bump.data(), slopes.data(), map.data(), map.data(), map.data()};
    }
    void reset(int n) { std::copy_n(far_row.begin(), n, depth.begin()); }
};

const RasterBand kBand{0, 1, 0, kWidth};

// The eight-lane form where the benchmark's second argument asks for it and
// the processor has it.
bool wide_lanes(const benchmark::State& state) {
    return state.range(1) == 8 && cpu_has_wide_lanes();
}

template <typename Draw> void run_span(benchmark::State& state, int32_t far, Draw draw) {
    Row row;
    std::fill(row.far_row.begin(), row.far_row.end(), far);
    const int length = int(state.range(0));
    for (auto _ : state) {
        row.reset(length);
        draw(row, length);
        benchmark::DoNotOptimize(row.frame.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * length);
}

void gouraud_span(benchmark::State& state) {
    const bool wide = wide_lanes(state);
    run_span(state, kFarDepthFixed, [wide](Row& r, int n) {
        fill_gouraud_span(0, {0, 0, 0, 0, 0}, {int16_t(n), 255, 128, 64, n * 256}, kBand,
                          r.target(), wide);
    });
}

void flat_span(benchmark::State& state) {
    run_span(state, kFarDepthFixed, [](Row& r, int n) {
        fill_flat_span(0, {0, 0}, {n, n * 256}, 0xFF123456, kBand, r.target());
    });
}

void flat_span_float(benchmark::State& state) {
    run_span(state, std::bit_cast<int32_t>(kFarDepthFloatBits), [](Row& r, int n) {
        fill_flat_span_float(0, {0, 1.0f}, {n, 2.0f}, 0xFF123456, r.target());
    });
}

void texture_span(benchmark::State& state) {
    const bool wide = wide_lanes(state);
    run_span(state, kFarDepthFixed, [wide](Row& r, int n) {
        fill_texture_span(0, {0, 0, 0, 0}, {n, 500 * 256, 300 * 256, n * 256}, r.map.data(), kBand,
                          r.target(), wide);
    });
}

void bump_span(benchmark::State& state) {
    const bool wide = wide_lanes(state);
    run_span(state, kFarDepthFixed, [wide](Row& r, int n) {
        fill_bump_span(0, {0, 0, {0, 0, 10 * 256, 10 * 256}, {0, 0}},
                       {n, n * 256, {500 * 256, 300 * 256, 400 * 256, 200 * 256}, {0, 0}}, kBand,
                       r.maps(), r.target(), wide);
    });
}

void bump_texture_span(benchmark::State& state) {
    const bool wide = wide_lanes(state);
    run_span(state, kFarDepthFixed, [wide](Row& r, int n) {
        fill_bump_texture_span(
            0, {0, 0, {0, 0, 10 * 256, 10 * 256}, {0, 0}},
            {n, n * 256, {500 * 256, 300 * 256, 400 * 256, 200 * 256}, {500 * 256, 300 * 256}},
            kBand, r.maps(), r.target(), wide);
    });
}

void gouraud_texture_span(benchmark::State& state) {
    const bool wide = wide_lanes(state);
    run_span(state, kFarDepthFixed, [wide](Row& r, int n) {
        fill_gouraud_texture_span(
            0, {0, 0, 0, 0, 0, 0, 0},
            {n, 255 * 256, 128 * 256, 64 * 256, 500 * 256, 300 * 256, n * 128}, kBand, r.map.data(),
            r.target(), wide);
    });
}

void double_texture_span(benchmark::State& state) {
    const bool wide = wide_lanes(state);
    run_span(state, kFarDepthFixed, [wide](Row& r, int n) {
        fill_double_texture_span(0, {0, 0, {0, 0, 0, 0}, {0, 0}},
                                 {n, n * 256, {500 * 256, 300 * 256, 400 * 256, 200 * 256}, {0, 0}},
                                 kBand, r.map.data(), r.map.data(), r.target(), wide);
    });
}

} // namespace

BENCHMARK(gouraud_span)->ArgsProduct({{3, 7, 64, kWidth}, {4, 8}});
BENCHMARK(flat_span)->Arg(3)->Arg(7)->Arg(64)->Arg(kWidth);
BENCHMARK(flat_span_float)->Arg(3)->Arg(64)->Arg(kWidth);
BENCHMARK(texture_span)->ArgsProduct({{3, 7, 24, 64, kWidth}, {4, 8}});
BENCHMARK(bump_span)->ArgsProduct({{7, 24, 64, kWidth}, {4, 8}});
BENCHMARK(bump_texture_span)->ArgsProduct({{7, 24, 64, kWidth}, {4, 8}});
BENCHMARK(gouraud_texture_span)->ArgsProduct({{7, 64, 128, kWidth}, {4, 8}});
BENCHMARK(double_texture_span)->ArgsProduct({{7, 12, 16, 24, 64, kWidth}, {4, 8}});

BENCHMARK_MAIN();
