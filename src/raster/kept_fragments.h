#pragma once
// Where the fragments of the transparent modes that add every surface (glass
// and weighted transparency) wait for their light within one tile, so that
// the faces are walked once: a pre-pass over the tile's faces keeps each
// pixel's first fragments, and a shading pass lights them pixel by pixel,
// eight neighbours at a time.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "core/raster_types.h"
#include "core/simd.h"
#include "raster/lagged_groups.h"
#include "raster/layer_lanes.h"
#include "raster/tile_shading.h"
#include "raster/tile_shading8.h"
#include "raster/tile_walk.h"

// Up to kKeptLayers fragments a pixel, the first ones of its faces in face
// order. Tile pixel p = (y - tile.top) x target.width + x holds counts[p]
// fragments, the l-th with its values from values + (l x layer_pixels + p) x
// slots on, slots 1 (a normal and depth) or 2 ((s, t, depth, 0) and a
// normal); layer_pixels is at least the tile's pixels.
inline constexpr int kKeptLayers = 2;
struct KeptFragments {
    F32x4* values;
    uint8_t* counts;
    int layer_pixels;
};

// Keeps v as the next fragment of tile pixel p; false when p already holds
// kKeptLayers.
template <typename V> bool keep_fragment(KeptFragments kept, int p, const V& v) {
    const int n = kept.counts[p];
    if (n == kKeptLayers) return false;
    keep_values(kept.values + (n * kept.layer_pixels + p) * kFragmentSlots<V>, &v, 1);
    kept.counts[p] = uint8_t(n + 1);
    return true;
}

// A run of N = 4 or 8 fragments from tile pixel p kept; at once where its
// pixels all hold the same count below kKeptLayers.
template <int N, typename V> bool keep_run(KeptFragments kept, int p, const V* run) {
    using Word = std::conditional_t<N == 8, uint64_t, uint32_t>;
    constexpr Word kOnes = Word(0x0101010101010101ull);
    Word counts;
    std::memcpy(&counts, kept.counts + p, N);
    const Word n = counts & 0xFF;
    if (counts == n * kOnes && n < kKeptLayers) {
        keep_values(kept.values + (int(n) * kept.layer_pixels + p) * kFragmentSlots<V>, run, N);
        counts += kOnes;
        std::memcpy(kept.counts + p, &counts, N);
        return true;
    }
    bool fits = true;
    for (int k = 0; k < N; ++k) fits = keep_fragment(kept, p + k, run[k]) && fits;
    return fits;
}

// Fragment l of tile pixel p as the values V it was kept from.
template <typename V> V kept_values(KeptFragments kept, int l, int p) {
    const F32x4* v = kept.values + (l * kept.layer_pixels + p) * kFragmentSlots<V>;
    if constexpr (std::is_same_v<V, TexNormal>) {
        return {v[0], v[1]};
    } else {
        return v[0];
    }
}

// one(values) for each fragment kept at tile pixel p, in the order they were
// kept; then its count back to 0.
template <typename V, typename One> void shade_kept_pixel(KeptFragments kept, int p, One&& one) {
    for (int l = 0; l < kept.counts[p]; ++l) one(kept_values<V>(kept, l, p));
    kept.counts[p] = 0;
}

// A mode's pre-pass over one triangle inside `clip` that keeps its fragments
// as well, rows `width` pixels apart and tile pixel p = i - base for view
// pixel i: prepass_one(i, values) at each pixel, one at a time. False when a
// pixel already held kKeptLayers (that fragment not kept; the pre-pass still
// covers every pixel).
template <typename ValuesOf, typename PrepassOne>
bool keep_triangle_pixels(const TileVertex& a, const TileVertex& b, const TileVertex& c,
                          RasterBand clip, ValuesOf values_of, int width, int base,
                          KeptFragments kept, PrepassOne&& prepass_one) {
    using V = decltype(values_of(a));
    bool fits = true;
    fill_tile_triangle(a, b, c, clip, values_of, [&](int y, int x, const V& v) {
        const int i = y * width + x;
        prepass_one(i, v);
        fits = keep_fragment(kept, i - base, v) && fits;
    });
    return fits;
}

// The same with the runs of eight or four pixels at once, prepass_run(i,
// values of the run, groups of four in it) for each and the run kept
// together; the last pixels of a row by prepass_one.
template <typename ValuesOf, typename PrepassOne, typename PrepassRun>
bool keep_triangle_runs(const TileVertex& a, const TileVertex& b, const TileVertex& c,
                        RasterBand clip, ValuesOf values_of, int width, int base,
                        KeptFragments kept, PrepassOne&& prepass_one, PrepassRun&& prepass_run) {
    using V = decltype(values_of(a));
    bool fits = true;
    fill_tile_triangle_runs(
        a, b, c, clip, values_of, width,
        [&](int y, int x, const V& v) {
            const int i = y * width + x;
            prepass_one(i, v);
            fits = keep_fragment(kept, i - base, v) && fits;
        },
        [&](int i, const V* run, int groups) {
            prepass_run(i, run, groups);
            const bool kept_run =
                groups == 2 ? keep_run<8>(kept, i - base, run) : keep_run<4>(kept, i - base, run);
            fits = kept_run && fits;
        });
    return fits;
}

// The fragments of a triangle kept as TexNormal values inside `tile` (never
// row 0), rows `width` pixels apart; false when a pixel already held
// kKeptLayers (that fragment not kept).
[[gnu::flatten]] inline bool keep_textured_fragments(const TileVertex& a, const TileVertex& b,
                                                     const TileVertex& c, RasterBand tile,
                                                     int width, KeptFragments kept) {
    return keep_triangle_runs(
        a, b, c, without_row_zero(tile), tex_normal_values, width, tile.top * width, kept,
        [](int, const TexNormal&) {}, [](int, const TexNormal*, int) {});
}

// Drops the tile's kept fragments: every count back to 0.
inline void clear_kept_fragments(RasterBand tile, int width, KeptFragments kept) {
    std::memset(kept.counts, 0, size_t(tile.bottom - tile.top) * size_t(width));
}

// Bit k set where byte k of a group's counts is above l (l below
// kKeptLayers): each byte's flag moved to its byte's bit 0.
static_assert(kKeptLayers == 2, "the flags below read counts of 0, 1 and 2");
inline int lanes_above(uint64_t counts, int l) {
    return byte_flag_bits((l == 0 ? counts | counts >> 1 : counts >> 1) & 0x0101010101010101ull);
}

#if !defined(LUMENORA_SCALAR)
// Eight pixels' kept (s, t, depth, 0) and normal, two vectors a pixel from v
// on, in lanes: s, t, depth and the unit normals.
struct KeptTexLanes8 {
    F32x8 s, t, depth;
    Normals8 n;
};
LUMENORA_WIDE inline KeptTexLanes8 kept_tex_lanes8(const F32x4* v) {
    F32x8 tex[4], normal[4];
    transpose8x4([&](int k) { return v[2 * k]; }, tex);
    transpose8x4([&](int k) { return v[2 * k + 1]; }, normal);
    return {tex[0], tex[1], tex[2], unit_normals8(normal[0], normal[1], normal[2])};
}

// The depths alone of those eight pixels, into z.
LUMENORA_WIDE inline void kept_depths8(const F32x4* v, F32x8& z) {
    F32x8 tex[4];
    transpose8x4([&](int k) { return v[2 * k]; }, tex);
    z = tex[2];
}

// Lists of C slots of the eight pixels from tile pixel p, whose kept
// fragments (counts: their eight counts) are all their fragments, in lanes
// (layer[j] slot j of each list): the first layer's depths inserted by
// insert(layer, z), then the second layer's in the lanes with two fragments,
// so that each pixel's depths go in in face order. Returns the bits of those
// lanes.
template <int C, typename Insert>
LUMENORA_WIDE int insert_kept_depths8(KeptFragments kept, int p, uint64_t counts, F32x8 layer[C],
                                      Insert&& insert) {
    F32x8 z;
    kept_depths8(kept.values + 2 * p, z);
    insert(layer, z);
    const int two = lanes_above(counts, 1);
    if (two == 0) return two;
    F32x8 second[C];
    for (int j = 0; j < C; ++j) second[j] = layer[j];
    kept_depths8(kept.values + 2 * (kept.layer_pixels + p), z);
    insert(second, z);
    const I32x8 mask = lanes_of_bits8(two);
    for (int j = 0; j < C; ++j) layer[j] = select_lanes8(mask, second[j], layer[j]);
    return two;
}

// The kept fragments of a tile lit and added, eight pixels at a time a layer
// (groups with none skipped) one group late (LaggedGroups), the pixels left at
// a row's end by one(p, i); every count is 0 again afterwards. group_of(i,
// p, counts) gives what the eight pixels from view pixel i (tile pixel p,
// their eight counts) share over their layers (the stored depths, or lists
// made from their kept depths), prepare(values, shared, prepared) reads one
// layer's values of them and takes their unit normals, light(prepared,
// lanes, colour) gives their colours.
template <typename Prepared, typename GroupOf, typename Prepare, typename Light, typename One>
LUMENORA_WIDE void shade_kept_wide(RasterBand tile, const TileInputs& in, KeptFragments kept,
                                   int slots, GroupOf&& group_of, Prepare&& prepare, Light&& light,
                                   One&& one) {
    const int width = in.target.width;
    auto add = [&](const Prepared& v, int lanes, int i) {
        I32x8 colour;
        light(v, lanes, colour);
        add_pixels8(in.target.frame + i, colour, lanes_of_bits8(lanes));
    };
    LaggedGroups<Prepared, decltype(add)> groups(add);
    for (int y = tile.top; y < tile.bottom; ++y) {
        const int row = (y - tile.top) * width;
        int x = tile.left;
        for (; x + 8 <= tile.right; x += 8) {
            const int p = row + x, i = y * width + x;
            uint64_t counts;
            std::memcpy(&counts, kept.counts + p, sizeof counts);
            if (counts == 0) continue;
            std::memset(kept.counts + p, 0, sizeof counts);
            const auto shared = group_of(i, p, counts);
            for (int l = 0; l < kKeptLayers; ++l) {
                const int lanes = lanes_above(counts, l);
                if (lanes == 0) break;
                Prepared next;
                prepare(kept.values + (l * kept.layer_pixels + p) * slots, shared, next);
                groups.push(next, lanes, i);
            }
        }
        for (; x < tile.right; ++x) one(row + x, y * width + x);
    }
    groups.finish();
}
#endif
