#include "raster/layer_peel.h"

#include <algorithm>

#include "raster/tile_walk.h"

namespace {

constexpr uint8_t kSixteenOnes[16] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
constexpr int kMaxLayers = 10; // positions 0 .. 9 are drawn

} // namespace

void count_layers_triangle(const TileVertex& a, const TileVertex& b, const TileVertex& c,
                           RasterBand clip, uint8_t* counts, int width) {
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
    for (size_t i = 0; i < n; ++i) total += counts[i];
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
    for (size_t i = 0; i < n; ++i) {
        if (counts[i]) std::fill_n(store + first_slot[i], counts[i], kLayerFarDepth);
    }
}

void insert_layers_triangle(const TileVertex& a, const TileVertex& b, const TileVertex& c,
                            RasterBand clip, const LayerLists& lists) {
    fill_tile_triangle(a, b, c, without_row_zero(clip), depth_value, [&](int y, int x, float z) {
        const int i = y * lists.width + x;
        const int n = lists.counts[i];
        float* slots = lists.store + lists.first_slot[i];
        for (int k = 0; k < n; ++k) {
            if (z < slots[k]) {
                std::copy_backward(slots + k, slots + n - 1, slots + n);
                slots[k] = z;
                return;
            }
        }
    });
}

int layer_position(const float* slots, int count, float z) {
    for (int k = 0; k < count; ++k) {
        if (k == kMaxLayers) return -1;
        if (matches_depth(z, slots[k])) return k;
    }
    return count > 0 && count < kMaxLayers ? count : -1;
}

void shade_layers_triangle(const TileVertex& a, const TileVertex& b, const TileVertex& c,
                           RasterBand tile, const TileInputs& inputs, const LayerLists& lists) {
    uint32_t* frame = inputs.target.frame;
    fill_tile_triangle(
        a, b, c, without_row_zero(tile), tex_normal_values, [&](int y, int x, const TexNormal& v) {
            const int i = y * lists.width + x;
            const int k = layer_position(lists.store + lists.first_slot[i], lists.counts[i],
                                         lane_at<2>(v.tex));
            if (k < 0) return;
            const F32x4 light = light_textured(inputs.lights, normalize3_fast(v.normal), k == 0);
            const F32x4 texel = bilinear_texel(inputs.texture, v.tex);
            const float weight = float(kMaxLayers - k) * 0.1f;
            frame[i] = add_bytes_saturate(frame[i], weighted_texel_bytes(light, texel, weight));
        });
}
