#include "raster/layer_peel.h"

#include <algorithm>

#include "raster/tile_shading4.h"
#include "raster/tile_shading8.h"
#include "raster/tile_walk.h"

namespace {

constexpr uint8_t kSixteenOnes[16] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
constexpr int kMaxLayers = 10; // positions 0 .. 9 are drawn

} // namespace

[[gnu::flatten]] void count_layers_triangle(const TileVertex& a, const TileVertex& b,
                                            const TileVertex& c, RasterBand clip, uint8_t* counts,
                                            int width) {
    const RasterBand rows = without_row_zero(clip);
    auto corner = [](const TileVertex& v) {
        return TileCorner<NoValues>{point_x(v.point), point_y(v.point), {}};
    };
    walk_tile_triangle(corner(a), corner(b), corner(c), rows,
                       [&](int y, TileEnd<NoValues> p, TileEnd<NoValues> q) {
                           if (!order_span(y, p, q, rows)) return;
                           uint8_t* row = counts + y * width;
                           int x = std::max(p.x, int(rows.left));
                           const int end = std::min(q.x, int(rows.right));
                           // sixteen counts at a time, saturating at 255
                           const U8x16 ones = load16(kSixteenOnes);
                           for (; end - x >= 16; x += 16) {
                               store16(row + x, add_bytes_saturate16(load16(row + x), ones));
                           }
                           for (; x < end; ++x) row[x] = uint8_t(row[x] + (row[x] < 255));
                       });
}

uint64_t sum_layer_counts(const uint8_t* counts, size_t n) {
    uint64_t total = 0;
    size_t i = 0;
    for (; n - i >= 16; i += 16) total += sum_bytes16(load16(counts + i));
    for (; i < n; ++i) total += counts[i];
    return total;
}

uint32_t build_layer_pointers(const uint8_t* counts, size_t n, uint32_t slot,
                              uint32_t* first_slot) {
    for (size_t i = 0; i < n; ++i) {
        first_slot[i] = counts[i] ? slot : 0;
        slot += counts[i];
    }
    return slot;
}

void clear_layer_slots(const uint8_t* counts, const uint32_t* first_slot, size_t n, float* store) {
    // build_layer_pointers gave the pixels one run of slots, from the first
    // slot of the first pixel with any
    size_t i = 0;
    while (i < n && counts[i] == 0) ++i;
    if (i == n) return;
    std::fill_n(store + first_slot[i], sum_layer_counts(counts + i, n - i), kLayerFarDepth);
}

[[gnu::flatten]] void insert_layers_triangle(const TileVertex& a, const TileVertex& b,
                                             const TileVertex& c, RasterBand clip,
                                             const LayerLists& lists) {
    fill_tile_triangle(a, b, c, without_row_zero(clip), depth_value, [&](int y, int x, float z) {
        const int i = y * lists.width + x;
        const int n = lists.counts[i];
        float* slots = lists.store + lists.first_slot[i];
        // the list is sorted: z goes in only when the last slot is greater,
        // and the slots greater than z, all at the end, move back one
        if (n == 0 || !(z < slots[n - 1])) return;
        int k = n - 1;
        for (; k > 0 && z < slots[k - 1]; --k) slots[k] = slots[k - 1];
        slots[k] = z;
    });
}

int layer_position(const float* slots, int count, float z) {
    for (int k = 0; k < count; ++k) {
        if (k == kMaxLayers) return -1;
        if (matches_depth(z, slots[k])) return k;
    }
    return count > 0 && count < kMaxLayers ? count : -1;
}

namespace {

// The one-pixel kernel: the reference peel_four is held to.
auto peel_pixel(const TileInputs& in, const LayerLists& lists) {
    return [&in, &lists](int y, int x, const TexNormal& v) {
        const int i = y * lists.width + x;
        const int k =
            layer_position(lists.store + lists.first_slot[i], lists.counts[i], lane_at<2>(v.tex));
        if (k < 0) return;
        const F32x4 light = light_textured(in.lights, normalize3_fast(v.normal), k == 0);
        const F32x4 texel = bilinear_texel(in.texture, v.tex);
        const float weight = float(kMaxLayers - k) * 0.1f;
        uint32_t* frame = in.target.frame;
        frame[i] = add_bytes_saturate(frame[i], weighted_texel_bytes(light, texel, weight));
    };
}

// layer_position of the n pixels from index i at depths z.
template <int N>
void peel_positions(const LayerLists& lists, int i, const float* z, int32_t* position) {
    for (int p = 0; p < N; ++p)
        position[p] =
            layer_position(lists.store + lists.first_slot[i + p], lists.counts[i + p], z[p]);
}

// The weights (10 - k) x 0.1 of four list positions k, lane by lane; the bits
// of the lanes drawn (k >= 0) in `drawn` and of those highlighted (k = 0) in
// `highlight`.
F32x4 position_weights4(const int32_t* position, int& drawn, int& highlight) {
    const I32x4 k = load4(position);
    const I32x4 none = splat4(0);
    const I32x4 hidden = less4(k, none);
    drawn = maskbits4(hidden) ^ 0b1111;
    highlight = maskbits4(select4(hidden, none, less4(k, splat4(1))));
    return to_float4(splat4(kMaxLayers) - k) * splat4(0.1f);
}

// Four pixels of mode 20 from index i, lane k the pixel i + k: each pixel's
// list position found alone, then the light, texel and weight lane by lane;
// the lanes without a position keep their pixels.
void peel_four(const TileInputs& in, const LayerLists& lists, int i, const TexNormal* run) {
    const TexNormal4 v = tex_normal_lanes(run);
    float z[4];
    int32_t position[4];
    store4(z, v.depth);
    peel_positions<4>(lists, i, z, position);
    int drawn, highlight;
    const F32x4 weight = position_weights4(position, drawn, highlight);
    if (drawn == 0) return;
    F32x4 c[3];
    lit_texels4(in, v, highlight, c);
    add_pixels4(in.target.frame + i, weighted_texel_pixels4(c, weight), lanes_of_bits(drawn));
}

#if !defined(LUMENORA_SCALAR)
// peel_four with eight lanes.
LUMENORA_WIDE void peel_eight(const TileInputs& in, const LayerLists& lists, int i,
                              const TexNormal* run) {
    const TexNormal8 v = tex_normal_lanes8(run);
    float z[8];
    int32_t position[8];
    store8(z, v.depth);
    peel_positions<8>(lists, i, z, position);
    int drawn_low, drawn_high, highlight_low, highlight_high;
    const F32x4 low = position_weights4(position, drawn_low, highlight_low);
    const F32x4 high = position_weights4(position + 4, drawn_high, highlight_high);
    const int drawn = drawn_low | drawn_high << 4;
    if (drawn == 0) return;
    F32x8 c[3];
    lit_texels8(in, v, highlight_low | highlight_high << 4, c);
    add_pixels8(in.target.frame + i, weighted_texel_pixels8(c, join8(low, high)),
                lanes_of_bits8(drawn));
}
#endif

} // namespace

[[gnu::flatten]] void shade_layers_triangle(const TileVertex& a, const TileVertex& b,
                                            const TileVertex& c, RasterBand tile,
                                            const TileInputs& inputs, const LayerLists& lists) {
    fill_tile_triangle_runs(a, b, c, without_row_zero(tile), tex_normal_values, lists.width,
                            peel_pixel(inputs, lists),
                            [&](int i, const TexNormal* run, int groups) {
#if !defined(LUMENORA_SCALAR)
                                if (groups == 2 && inputs.wide)
                                    return peel_eight(inputs, lists, i, run);
#endif
                                for (int g = 0; g < groups; ++g)
                                    peel_four(inputs, lists, i + 4 * g, run + 4 * g);
                            });
}

void shade_layers_triangle_scalar(const TileVertex& a, const TileVertex& b, const TileVertex& c,
                                  RasterBand tile, const TileInputs& inputs,
                                  const LayerLists& lists) {
    fill_tile_triangle(a, b, c, without_row_zero(tile), tex_normal_values,
                       peel_pixel(inputs, lists));
}
