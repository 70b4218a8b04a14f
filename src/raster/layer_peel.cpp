#include "raster/layer_peel.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "core/vector_ops.h"
#include "raster/kept_fragments.h"
#include "raster/lane_batch.h"
#include "raster/layer_lanes.h"
#include "raster/tile_pairs.h"
#include "raster/tile_shading4.h"
#include "raster/tile_shading8.h"
#include "raster/tile_walk.h"

namespace {

// sixteen ones, then sixteen zeros: from kOnesThenZeros + 16 - n, ones in the
// first n of sixteen bytes
constexpr uint8_t kOnesThenZeros[32] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
                                        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
constexpr int kMaxLayers = 10; // positions 0 .. 9 are drawn

// Asks for the cache lines pixel i's neighbour one row down will read: its
// first slot, and its list, which lies about two slots a pixel further on
// where most pixels hold two fragments (a closed mesh). The spans of a
// triangle go down row by row, so the next row's group is near.
inline void prefetch_next_row(const LayerLists& lists, int i, const float* block) {
    __builtin_prefetch(lists.first_slot + i + lists.width);
    __builtin_prefetch(block + 2 * lists.width);
}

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
                           const U8x16 ones = load16(kOnesThenZeros);
                           for (; end - x >= 16; x += 16) {
                               store16(row + x, add_bytes_saturate16(load16(row + x), ones));
                           }
                           // the last 1 to 15 as sixteen where the clip's row goes on for
                           // them, the counts past the span adding 0
                           if (x < end && x + 16 <= rows.right) {
                               const U8x16 some = load16(kOnesThenZeros + 16 - (end - x));
                               store16(row + x, add_bytes_saturate16(load16(row + x), some));
                               return;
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
    size_t i = 0;
    for (; n - i >= 16; i += 16) slot = running_slots16(counts + i, slot, first_slot + i);
    return build_layer_pointers_scalar(counts + i, n - i, slot, first_slot + i);
}

uint32_t build_layer_pointers_scalar(const uint8_t* counts, size_t n, uint32_t slot,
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
    while (n - i >= 16 && sum_bytes16(load16(counts + i)) == 0) i += 16;
    while (i < n && counts[i] == 0) ++i;
    if (i == n) return;
    fill_words(reinterpret_cast<uint32_t*>(store + first_slot[i]),
               std::bit_cast<uint32_t>(kLayerFarDepth), sum_layer_counts(counts + i, n - i));
}

namespace {

// Inserts z into the sorted list of n slots, or pixel i's list: at the first
// slot whose depth is greater, the slots behind moving back and the last
// falling off. The list is sorted: z goes in only when the last slot is
// greater, and the slots greater than z, all at the end, move back one.
void insert_depth(float* slots, int n, float z) {
    if (n == 0 || !(z < slots[n - 1])) return;
    int k = n - 1;
    for (; k > 0 && z < slots[k - 1]; --k) slots[k] = slots[k - 1];
    slots[k] = z;
}
void insert_layer(const LayerLists& lists, int i, float z) {
    insert_depth(lists.store + lists.first_slot[i], lists.counts[i], z);
}

// insert_layer of four pixels whose lists of C slots lie one after another
// from `block`, lane k the pixel k at depth lane k of z: the slots from the
// first of the last run greater than z take the slot before them, that
// first one z; the same choices as insert_layer's, without a branch.
template <int C> void insert_layers4(float* block, F32x4 z) {
    F32x4 layer[C];
    load_layers4<C>(block, layer);
    // moved[j]: slot j and every slot behind it greater than z
    I32x4 moved[C];
    moved[C - 1] = less4(z, layer[C - 1]);
    for (int j = C - 2; j >= 0; --j) moved[j] = moved[j + 1] & less4(z, layer[j]);
    F32x4 out[C];
    out[0] = select4(moved[0], z, layer[0]);
    for (int j = 1; j < C; ++j)
        out[j] = select4(moved[j], select4(moved[j - 1], layer[j - 1], z), layer[j]);
    store_layers4<C>(block, out);
}

// insert_layer of the four pixels from index i at depths z: in lanes where
// the four lists hold 1, 2 or 4 slots each, else one pixel at a time.
void insert_four(const LayerLists& lists, int i, F32x4 z) {
    const uint8_t* counts = lists.counts + i;
    float* block = lists.store + lists.first_slot[i];
    if (four_counts_equal(counts, 2)) return insert_layers4<2>(block, z);
    if (four_counts_equal(counts, 1)) return insert_layers4<1>(block, z);
    if (four_counts_equal(counts, 4)) return insert_layers4<4>(block, z);
    float depth[4];
    store4(depth, z);
    for (int k = 0; k < 4; ++k) insert_layer(lists, i + k, depth[k]);
}

#if !defined(LUMENORA_SCALAR)
// insert_layers4's choices for eight lists of C slots in lanes, layer[j]
// holding slot j of each, at the depths z.
template <int C> LUMENORA_WIDE void insert_layer_lanes8(F32x8 layer[C], const F32x8& z) {
    I32x8 moved[C];
    moved[C - 1] = less8(z, layer[C - 1]);
    for (int j = C - 2; j >= 0; --j) moved[j] = moved[j + 1] & less8(z, layer[j]);
    for (int j = C - 1; j > 0; --j)
        layer[j] = select_lanes8(moved[j], select_lanes8(moved[j - 1], layer[j - 1], z), layer[j]);
    layer[0] = select_lanes8(moved[0], z, layer[0]);
}

// insert_layers4 of eight pixels at the depths from run[0].
template <int C> LUMENORA_WIDE void insert_layers8(float* block, const float* run) {
    F32x8 layer[C];
    load_layers8<C>(block, layer);
    insert_layer_lanes8<C>(layer, load8(run));
    store_layers8<C>(block, layer);
}

// insert_four of the eight pixels from index i at the depths from run[0].
LUMENORA_WIDE void insert_eight(const LayerLists& lists, int i, const float* run) {
    const uint8_t* counts = lists.counts + i;
    float* block = lists.store + lists.first_slot[i];
    prefetch_next_row(lists, i, block);
    if (eight_counts_equal(counts, 2)) return insert_layers8<2>(block, run);
    if (eight_counts_equal(counts, 1)) return insert_layers8<1>(block, run);
    if (eight_counts_equal(counts, 4)) return insert_layers8<4>(block, run);
    insert_four(lists, i, load4(run));
    insert_four(lists, i + 4, load4(run + 4));
}
#endif

auto insert_pixel(const LayerLists& lists) {
    return [&lists](int y, int x, float z) { insert_layer(lists, y * lists.width + x, z); };
}

#if !defined(LUMENORA_SCALAR)
// insert_layers_triangle where the processor has eight lanes: the walk and
// the insertions compiled for eight lanes into one function.
[[gnu::flatten]] LUMENORA_WIDE void
insert_layers_triangle_wide(const TileVertex& a, const TileVertex& b, const TileVertex& c,
                            RasterBand clip, const LayerLists& lists) {
    fill_tile_triangle_runs(a, b, c, without_row_zero(clip), depth_value, lists.width,
                            insert_pixel(lists), [&](int i, const float* run, int groups) {
                                if (groups == 2) return insert_eight(lists, i, run);
                                insert_four(lists, i, load4(run));
                            });
}
#endif

} // namespace

[[gnu::flatten]] void insert_layers_triangle(const TileVertex& a, const TileVertex& b,
                                             const TileVertex& c, RasterBand clip,
                                             const LayerLists& lists) {
#if !defined(LUMENORA_SCALAR)
    if (lists.wide) return insert_layers_triangle_wide(a, b, c, clip, lists);
#endif
    fill_tile_triangle_runs(a, b, c, without_row_zero(clip), depth_value, lists.width,
                            insert_pixel(lists), [&](int i, const float* run, int groups) {
                                for (int g = 0; g < groups; ++g)
                                    insert_four(lists, i + 4 * g, load4(run + 4 * g));
                            });
}

void insert_layers_triangle_scalar(const TileVertex& a, const TileVertex& b, const TileVertex& c,
                                   RasterBand clip, const LayerLists& lists) {
    fill_tile_triangle(a, b, c, without_row_zero(clip), depth_value, insert_pixel(lists));
}

int layer_position(const float* slots, int count, float z) {
    for (int k = 0; k < count; ++k) {
        if (k == kMaxLayers) return -1;
        if (matches_depth(z, slots[k])) return k;
    }
    return count > 0 && count < kMaxLayers ? count : -1;
}

namespace {

// The one-pixel kernel at list position k: the reference peel_four is held
// to.
void peel_at(const TileInputs& in, int i, const TexNormal& v, int k) {
    if (k < 0) return;
    const F32x4 light = light_textured(in.lights, normalize3_fast(v.normal), k == 0);
    const F32x4 texel = bilinear_texel(in.texture, v.tex);
    const float weight = float(kMaxLayers - k) * 0.1f;
    uint32_t* frame = in.target.frame;
    frame[i] = add_bytes_saturate(frame[i], weighted_texel_bytes(light, texel, weight));
}
void peel_one(const TileInputs& in, const LayerLists& lists, int i, const TexNormal& v) {
    const float z = fragment_depth(v);
    peel_at(in, i, v, layer_position(lists.store + lists.first_slot[i], lists.counts[i], z));
}

auto peel_pixel(const TileInputs& in, const LayerLists& lists) {
    return [&in, &lists](int y, int x, const TexNormal& v) {
        peel_one(in, lists, y * lists.width + x, v);
    };
}

// The kept fragments of tile pixel p (view pixel i), which are all its
// fragments, shaded and added as peel_one adds them, from the list their
// depths give: n slots of kLayerFarDepth, each depth inserted in face order
// as insert_layer inserts it. Its count cleared.
void shade_peeled_one(const TileInputs& in, KeptFragments kept, int p, int i) {
    const int n = std::min<int>(kept.counts[p], kKeptLayers); // never more are kept
    float slots[kKeptLayers];
    std::fill(slots, slots + n, kLayerFarDepth);
    for (int l = 0; l < n; ++l)
        insert_depth(slots, n, fragment_depth(kept_values<TexNormal>(kept, l, p)));
    shade_kept_pixel<TexNormal>(kept, p, [&](const TexNormal& v) {
        peel_at(in, i, v, layer_position(slots, n, fragment_depth(v)));
    });
}

// layer_position of four pixels whose lists of C slots lie one after
// another from `block`, lane k the pixel k at depth lane k of z: the first
// slot that matches, else C (C is below the ten positions drawn).
template <int C> I32x4 list_positions4(const float* block, F32x4 z) {
    F32x4 layer[C];
    load_layers4<C>(block, layer);
    I32x4 k = splat4(C);
    for (int j = C - 1; j >= 0; --j) k = select4(matches_depth4(z, layer[j]), splat4(j), k);
    return k;
}

// layer_position of the four pixels from index i at depths z: in lanes where
// the four lists hold 1, 2 or 4 slots each, else one pixel at a time.
I32x4 layer_positions4(const LayerLists& lists, int i, F32x4 z) {
    const uint8_t* counts = lists.counts + i;
    const float* block = lists.store + lists.first_slot[i];
    if (four_counts_equal(counts, 2)) return list_positions4<2>(block, z);
    if (four_counts_equal(counts, 1)) return list_positions4<1>(block, z);
    if (four_counts_equal(counts, 4)) return list_positions4<4>(block, z);
    float depth[4];
    int32_t position[4];
    store4(depth, z);
    for (int p = 0; p < 4; ++p)
        position[p] =
            layer_position(lists.store + lists.first_slot[i + p], lists.counts[i + p], depth[p]);
    return load4(position);
}

// The weights (10 - k) x 0.1 of four list positions k, lane by lane; the bits
// of the lanes drawn (k >= 0) in `drawn` and of those highlighted (k = 0) in
// `highlight`.
F32x4 position_weights4(I32x4 k, int& drawn, int& highlight) {
    const I32x4 none = splat4(0);
    const I32x4 hidden = less4(k, none);
    drawn = maskbits4(hidden) ^ 0b1111;
    highlight = maskbits4(select4(hidden, none, less4(k, splat4(1))));
    return to_float4(splat4(kMaxLayers) - k) * splat4(0.1f);
}

// Four pixels of mode 20 from index i, lane k the pixel i + k: the list
// positions, then the light, texel and weight lane by lane; the lanes
// without a position keep their pixels.
void peel_four(const TileInputs& in, const LayerLists& lists, int i, const TexNormal* run) {
    const TexNormal4 v = tex_normal_lanes(run);
    int drawn, highlight;
    const F32x4 weight = position_weights4(layer_positions4(lists, i, v.depth), drawn, highlight);
    if (drawn == 0) return;
    F32x4 c[3];
    lit_texels4(in, v, highlight, c);
    add_pixels4(in.target.frame + i, weighted_texel_pixels4(c, weight), lanes_of_bits(drawn));
}

#if !defined(LUMENORA_SCALAR)
// list_positions4 of eight pixels into k. The eight-lane steps hand their
// values back through references: a 256-bit value returned by a call that
// is not inlined loses its upper half, as the return is laid out for the
// SSE2 build.
template <int C> LUMENORA_WIDE void list_positions8(const float* block, F32x8 z, I32x8& k) {
    F32x8 layer[C];
    load_layers8<C>(block, layer);
    k = splat8(C);
    for (int j = C - 1; j >= 0; --j) k = select_lanes8(matches_depth8(z, layer[j]), splat8(j), k);
}

// layer_positions4 of the eight pixels from index i, lane k the pixel i + k
// at depth lane k of z, into k: in eight lanes where the eight lists hold 1,
// 2 or 4 slots each, else four at a time.
LUMENORA_WIDE void layer_positions8(const LayerLists& lists, int i, const TexNormal* run, F32x8 z,
                                    I32x8& k) {
    const uint8_t* counts = lists.counts + i;
    const float* block = lists.store + lists.first_slot[i];
    prefetch_next_row(lists, i, block);
    if (eight_counts_equal(counts, 2)) return list_positions8<2>(block, z, k);
    if (eight_counts_equal(counts, 1)) return list_positions8<1>(block, z, k);
    if (eight_counts_equal(counts, 4)) return list_positions8<4>(block, z, k);
    k = join8(layer_positions4(lists, i, tex_normal_lanes(run).depth),
              layer_positions4(lists, i + 4, tex_normal_lanes(run + 4).depth));
}

// position_weights4 of eight positions, into weight. The positions are
// small integers, so 10 - k and its float are the same exactly whichever is
// taken first.
LUMENORA_WIDE void position_weights8(I32x8 k, F32x8& weight, int& drawn, int& highlight) {
    const F32x8 position = to_float8(k), none = splat8(0.0f);
    const int hidden = maskbits8(less8(position, none));
    drawn = hidden ^ 0xFF;
    highlight = maskbits8(less_equal8(position, none)) & drawn;
    weight = (splat8(float(kMaxLayers)) - position) * splat8(0.1f);
}

// Eight pixels of mode 20 ready to light, lane k the pixel with values v at
// list position k, into `run` (its view pixel i aside).
LUMENORA_WIDE void peeled_run8(const TexNormal8& v, I32x8 k, WeightedRun8& run) {
    int highlight;
    position_weights8(k, run.weight, run.drawn, highlight);
    run.lit = {v.s, v.t, {v.x, v.y, v.z}, highlight};
}

// peel_four with eight lanes, lit with the next run drawn (WaitingRun).
LUMENORA_WIDE void peel_eight(const TileInputs& in, const LayerLists& lists, WaitingRun& waiting,
                              int i, const TexNormal* run) {
    const TexNormal8 v = tex_normal_lanes8(run);
    I32x8 k;
    layer_positions8(lists, i, run, v.depth, k);
    WeightedRun8 ready;
    peeled_run8(v, k, ready);
    if (ready.drawn == 0) return;
    ready.i = i;
    waiting.add(in, ready);
}

// layer_position of eight pixels one by one, lane k the pixel index[k] at
// depth lane k of z, into k.
LUMENORA_WIDE void positions_one_by_one8(const LayerLists& lists, const int32_t index[8], F32x8 z,
                                         I32x8& k) {
    alignas(32) float depth[8];
    alignas(32) int32_t position[8];
    store8(depth, z);
    for (int p = 0; p < 8; ++p) {
        const int i = index[p];
        position[p] = layer_position(lists.store + lists.first_slot[i], lists.counts[i], depth[p]);
    }
    k = load8(position);
}

// layer_position of a batch's pixels at depths z, lane k the pixel
// index[k], into k: in eight lanes where every list holds two slots (each
// covered pixel of a closed mesh), else each pixel's alone.
LUMENORA_WIDE void batch_positions8(const LayerLists& lists, const int32_t index[8], F32x8 z,
                                    I32x8& k) {
    alignas(32) uint32_t slot[8];
    bool pairs = true;
    for (int p = 0; p < 8; ++p) {
        slot[p] = lists.first_slot[index[p]];
        pairs &= lists.counts[index[p]] == 2;
    }
    if (pairs) {
        I32x8 first, second;
        gather_pairs8(reinterpret_cast<const uint32_t*>(lists.store), slot, 0, first, second);
        k = select_lanes8(matches_depth8(z, as_float8(second)), splat8(1), splat8(2));
        k = select_lanes8(matches_depth8(z, as_float8(first)), splat8(0), k);
        return;
    }
    positions_one_by_one8(lists, index, z, k);
}

// peel_eight of a batch of left-over pixels.
LUMENORA_WIDE void peel_batch(const TileInputs& in, const LayerLists& lists,
                              PixelBatch8<TexNormal>& batch) {
    const int lanes = pad_batch(batch);
    const TexNormal8 v = tex_normal_lanes8(batch.values);
    I32x8 k;
    batch_positions8(lists, batch.index, v.depth, k);
    WeightedRun8 ready;
    peeled_run8(v, k, ready);
    const int drawn = ready.drawn & lanes;
    if (drawn == 0) return;
    add_batch_pixels8(in.target.frame, batch.index, weighted_colours8(in, ready.lit, ready.weight),
                      drawn);
}

// shade_layers_triangle where the processor has eight lanes: the runs of
// eight two at a time, the pixels left over into the carried batch.
[[gnu::flatten]] LUMENORA_WIDE void
shade_layers_triangle_wide(const TileVertex& a, const TileVertex& b, const TileVertex& c,
                           RasterBand tile, const TileInputs& inputs, const LayerLists& lists,
                           CarriedPixels& carried) {
    fill_tile_triangle_into_batch(
        a, b, c, without_row_zero(tile), tex_normal_values, lists.width,
        [&](int i, const TexNormal* run) { peel_eight(inputs, lists, carried.run, i, run); },
        [&](PixelBatch8<TexNormal>& full) { peel_batch(inputs, lists, full); }, carried.batch);
}

// Eight pixels' mode-20 values ready to light: (s, t), the unit normals, the
// weights and the bits of the lanes drawn and highlighted.
struct PeeledLanes8 {
    F32x8 s, t;
    Normals8 n;
    F32x8 weight;
    int drawn, highlight;
};

// The lists of eight pixels whose kept fragments are all their fragments,
// as shade_peeled_one makes them, in lanes: layer[j] slot j of each list
// (two slots, the second kLayerFarDepth where a pixel has one fragment; its
// position is the same), two the lanes with two fragments.
struct KeptLists8 {
    F32x8 layer[kKeptLayers];
    I32x8 two;
};

// The lists of the eight pixels from tile pixel p as shade_peeled_one makes
// them from their kept depths: two slots of kLayerFarDepth (what one slot
// would hold is the first), then insert_kept_depths8.
LUMENORA_WIDE void kept_lists8(KeptFragments kept, int p, uint64_t counts, KeptLists8& lists) {
    lists.layer[0] = lists.layer[1] = splat8(kLayerFarDepth);
    const int two = insert_kept_depths8<2>(kept, p, counts, lists.layer,
                                           [](F32x8 layer[2], const F32x8& z)
                                               LUMENORA_WIDE { insert_layer_lanes8<2>(layer, z); });
    lists.two = lanes_of_bits8(two);
}

// shade_peeled_fragments where the processor has eight lanes.
[[gnu::flatten]] LUMENORA_WIDE void
shade_peeled_fragments_wide(RasterBand tile, const TileInputs& in, KeptFragments kept) {
    shade_kept_wide<PeeledLanes8>(
        tile, in, kept, 2,
        [&](int, int p, uint64_t counts) {
            KeptLists8 lists;
            kept_lists8(kept, p, counts, lists);
            return lists;
        },
        [&](const F32x4* v, const KeptLists8& lists, PeeledLanes8& out) {
            const KeptTexLanes8 l = kept_tex_lanes8(v);
            out.s = l.s;
            out.t = l.t;
            out.n = l.n;
            // layer_position: the first slot that matches, else the count
            I32x8 k = select_lanes8(lists.two, splat8(2), splat8(1));
            k = select_lanes8(lists.two & matches_depth8(l.depth, lists.layer[1]), splat8(1), k);
            k = select_lanes8(matches_depth8(l.depth, lists.layer[0]), splat8(0), k);
            position_weights8(k, out.weight, out.drawn, out.highlight);
        },
        [&](const PeeledLanes8& w, int lanes, I32x8& colour) {
            F32x8 c[3];
            lit_texels8(in, w.s, w.t, w.n, w.highlight & lanes, c);
            // a lane without a position adds 0
            colour = weighted_texel_pixels8(c, w.weight) & lanes_of_bits8(w.drawn);
        },
        [&](int p, int i) { shade_peeled_one(in, kept, p, i); });
}

// The batch's last pixels as finish_batch says.
[[gnu::flatten]] LUMENORA_WIDE void
finish_peeled_wide(const TileInputs& inputs, const LayerLists& lists, CarriedPixels& carried) {
    finish_batch(
        carried.batch, [&](PixelBatch8<TexNormal>& last) { peel_batch(inputs, lists, last); },
        [&](int i, const TexNormal& v) { peel_one(inputs, lists, i, v); });
    carried.run.finish(inputs);
}

// shade_layers_triangle_wide with a batch and run of its own, finished at the
// triangle's end. Out of line: its caller is flattened for four lanes, and
// clang would take the sixteen-lane code into it.
[[gnu::noinline]] LUMENORA_WIDE void
shade_layers_triangle_alone(const TileVertex& a, const TileVertex& b, const TileVertex& c,
                            RasterBand tile, const TileInputs& inputs, const LayerLists& lists) {
    CarriedPixels own;
    shade_layers_triangle_wide(a, b, c, tile, inputs, lists, own);
    finish_peeled_wide(inputs, lists, own);
}
#endif

} // namespace

void shade_layers_triangle_carried(const TileVertex& a, const TileVertex& b, const TileVertex& c,
                                   RasterBand tile, const TileInputs& inputs,
                                   const LayerLists& lists,
                                   [[maybe_unused]] CarriedPixels& carried) {
#if !defined(LUMENORA_SCALAR)
    if (inputs.wide) return shade_layers_triangle_wide(a, b, c, tile, inputs, lists, carried);
#endif
    shade_layers_triangle(a, b, c, tile, inputs, lists);
}

void finish_peeled_pixels([[maybe_unused]] const TileInputs& inputs,
                          [[maybe_unused]] const LayerLists& lists,
                          [[maybe_unused]] CarriedPixels& carried) {
#if !defined(LUMENORA_SCALAR)
    if (inputs.wide) finish_peeled_wide(inputs, lists, carried);
#endif
}

[[gnu::flatten]] void shade_layers_triangle(const TileVertex& a, const TileVertex& b,
                                            const TileVertex& c, RasterBand tile,
                                            const TileInputs& inputs, const LayerLists& lists) {
#if !defined(LUMENORA_SCALAR)
    if (inputs.wide && worth_batching(a, b, c)) {
        return shade_layers_triangle_alone(a, b, c, tile, inputs, lists);
    }
#endif
    fill_tile_triangle_runs(a, b, c, without_row_zero(tile), tex_normal_values, lists.width,
                            peel_pixel(inputs, lists),
                            [&](int i, const TexNormal* run, int groups) {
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

void shade_peeled_fragments(RasterBand tile, const TileInputs& inputs, KeptFragments kept) {
#if !defined(LUMENORA_SCALAR)
    if (inputs.wide) return shade_peeled_fragments_wide(tile, inputs, kept);
#endif
    for_each_tile_pixel(tile, inputs.target.width,
                        [&](int p, int i) { shade_peeled_one(inputs, kept, p, i); });
}
