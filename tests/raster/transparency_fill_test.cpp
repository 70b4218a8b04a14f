/*
 * Checks three ways of adding up see-through surfaces, each of which needs earlier passes over all
 * surfaces before any shading. Glass needs the nearest depth per pixel, the weighted fill the four
 * nearest, and the peeled fill a depth list per pixel whose length is counted first. The shading
 * pass then compares a fragment's depth with what was stored to choose its weight and highlight,
 * and adds it with saturation. The helper passes are also tested alone on small arrays. Row 0 is
 * probed separately because the earlier passes skip it.
 */
#include <gtest/gtest.h>

#include <numeric>

#include "raster/glass_fill.h"
#include "raster/layer_peel.h"
#include "raster/weighted_fill.h"
#include "tile_fixture.h"

using namespace tile_test;

namespace {

const Vec3 kToViewer = {0.0f, 0.0f, -1.0f};

// A triangle with a flat top over rows 0..19 (row y ends at column 80 - 4 y)
// at depth z, facing the viewer.
void surface(float z, TileVertex out[3]) {
    // Row 10 ends at column 40, the full width of the canvases used here, and row 15 at column 20.
    out[0] = vertex(0, 0, z);
    out[1] = vertex(80, 0, z);
    out[2] = vertex(0, 20, z);
}

// Mode 17's colour bytes, all four, for normal n (its z made non-negative).
uint32_t expected_glass(const PhongLight l[3], Vec3 n, bool front) {
    // For kToViewer z becomes 1, so light 0, which points at the viewer, has d = -1 and light 2,
    // from behind, has d = 0.8.
    n.z = std::fabs(n.z);
    float c[4] = {0, 0, 0, 0};
    for (int i = 0; i < 3; ++i) {
        const float d = dot3f(l[i], n);
        const float d2 = d * d, d4 = d2 * d2, d8 = d4 * d4;
        for (int k = 0; k < 4; ++k) {
            const float h = front ? d8 * l[i].specular.v[k] : 0.0f;
            // A channel takes the brightest light, not the sum, and starting from 0 drops negative
            // results. For kToViewer the low channel is -40 + 100 + 5 = 65 from light 0 with the
            // highlight, and 0.8 x 10 = 8 from light 2 without it.
            c[k] =
                std::max(c[k], std::min((d * l[i].diffuse.v[k] + h) + l[i].ambient.v[k], 255.0f));
        }
    }
    return uint32_t(byte_of(c[3])) << 24 | uint32_t(byte_of(c[2])) << 16 |
           uint32_t(byte_of(c[1])) << 8 | byte_of(c[0]);
}

// Draws the surfaces at `depths` in mode 19: the layer pre-pass over all,
// then the weighted pass over all.
void draw_weighted(FloatCanvas& canvas, const PhongLight lights[3],
                   std::initializer_list<float> depths) {
    TileVertex v[3];
    // This loop has to finish before shading starts, since a fragment's weight depends on its
    // place among the nearest depths of all surfaces. The canvas must have been made with four
    // depth layers a pixel.
    for (float z : depths) {
        surface(z, v);
        layer_prepass_triangle(v[0], v[1], v[2], canvas.whole(), inputs_for(canvas, lights));
    }
    for (float z : depths) {
        surface(z, v);
        fill_weighted_triangle(v[0], v[1], v[2], canvas.whole(), inputs_for(canvas, lights));
    }
}

// The saturating sum of the weighted fragments (weight, highlight) a pixel gets.
uint32_t expected_sum(const PhongLight lights[3],
                      std::initializer_list<std::pair<float, bool>> fragments) {
    // Saturating addition of bytes gives the same total in any order, so the fragments need not be
    // listed as they are drawn. The texel value 255 matches the white texture of a new
    // FloatCanvas.
    uint32_t sum = 0;
    for (auto [w, h] : fragments)
        sum = add_saturate(sum, expected_weighted(lights, kToViewer, h, 255.0f, w));
    return sum;
}

} // namespace

// Mode 17: every fragment adds; the pre-pass never reaches row 0, so the
// fragments there add without the highlight.
TEST(GlassFill, FragmentsAddAndOnlyTheFrontOneOutsideRowZeroIsHighlighted) {
    FloatCanvas canvas(40, 20);
    PhongLight lights[3];
    test_lights(lights);
    TileVertex near[3], far[3];
    surface(5.0f, near);
    surface(9.0f, far);
    // Both surfaces go in before either is shaded: the highlight belongs to the fragment at the
    // stored nearest depth, 5 here. Row 0 keeps 6000.1, which matches neither surface.
    for (TileVertex* v : {near, far})
        depth_prepass_triangle(v[0], v[1], v[2], canvas.whole(), inputs_for(canvas, lights));
    EXPECT_EQ(canvas.z(3, 0), 6000.1f);
    EXPECT_EQ(canvas.z(3, 10), 5.0f);
    for (TileVertex* v : {near, far})
        fill_glass_triangle(v[0], v[1], v[2], canvas.whole(), inputs_for(canvas, lights));
    const uint32_t lit = expected_glass(lights, kToViewer, false);
    const uint32_t front = expected_glass(lights, kToViewer, true);
    // In the low channel this is 65 + 8 = 73, and in row 0 below it is 8 + 8 = 16.
    EXPECT_EQ(canvas.pixel(3, 10), add_saturate(front, lit));
    EXPECT_EQ(canvas.pixel(3, 0), add_saturate(lit, lit));
}

TEST(LayerPrepass, InsertionKeepsTheFourNearestSorted) {
    struct Case {
        float z;
        float after[4];
    };
    const float start[4] = {2, 4, 6, 8};
    // An inserted depth pushes out the last entry: 3 gives 2, 3, 4, 6 and loses 8. A depth equal
    // to an earlier entry is stored a second time, as 4 shows, while 8 and 9 are not below the
    // last entry and change nothing.
    for (const Case& c : {Case{1, {1, 2, 4, 6}}, Case{3, {2, 3, 4, 6}}, Case{5, {2, 4, 5, 6}},
                          Case{7, {2, 4, 6, 7}}, Case{8, {2, 4, 6, 8}}, Case{9, {2, 4, 6, 8}},
                          Case{4, {2, 4, 4, 6}}}) {
        float list[4];
        std::copy(start, start + 4, list);
        insert_layer_depth(list, c.z);
        for (int k = 0; k < 4; ++k) EXPECT_EQ(list[k], c.after[k]) << "z " << c.z << " entry " << k;
    }
    // a list out of order is left as it is
    float odd[4] = {5, 1, 7, 9};
    insert_layer_depth(odd, 3);
    EXPECT_EQ(odd[1], 1.0f);
    EXPECT_EQ(odd[3], 9.0f);
}

TEST(WeightedFill, LayerWeightsByWhichEntriesMatch) {
    struct Case {
        int matched;
        float weight;
    };
    // Bit k of the mask stands for entry k of the depth list. A single match earns that entry's
    // weight; no match, or several at once, falls back to 0.1.
    for (const Case& c :
         {Case{0b0001, 0.8f}, Case{0b0010, 0.5f}, Case{0b0100, 0.3f}, Case{0b1000, 0.2f},
          Case{0, 0.1f}, Case{0b0011, 0.1f}, Case{0b1111, 0.1f}})
        EXPECT_EQ(layer_weight(c.matched), c.weight) << c.matched;
}

// Two surfaces more than 1.1 apart: 0.8 of the nearer with its highlight and
// 0.5 of the farther without; within 1.1 both match two entries and add 0.1
// each, without highlight; a fifth surface adds 0.1; row 0 stays empty.
TEST(WeightedFill, SurfacesAddByTheirLayer) {
    PhongLight lights[3];
    test_lights(lights);
    {
        FloatCanvas canvas(40, 20, 4);
        draw_weighted(canvas, lights, {9.0f, 5.0f});
        // The low channel is 145 x 255 x 0.8 >> 8 = 115 for the surface at 5, plus 45 x 255 x 0.5
        // >> 8 = 22 for the one at 9: 137, although the farther one is drawn first.
        EXPECT_EQ(canvas.pixel(3, 10), expected_sum(lights, {{0.8f, true}, {0.5f, false}}));
        EXPECT_EQ(canvas.pixel(3, 0), 0u);
    }
    {
        FloatCanvas canvas(40, 20, 4);
        // The depths are 0.5 apart, so each matches entries 0 and 1, which is mask 0b0011.
        draw_weighted(canvas, lights, {5.0f, 5.5f});
        EXPECT_EQ(canvas.pixel(3, 10), expected_sum(lights, {{0.1f, false}, {0.1f, false}}));
    }
    {
        FloatCanvas canvas(40, 20, 4);
        // The list keeps 10, 20, 30 and 40, so the surface at 50 matches no entry.
        draw_weighted(canvas, lights, {50.0f, 10.0f, 40.0f, 20.0f, 30.0f});
        EXPECT_EQ(canvas.pixel(3, 10),
                  expected_sum(
                      lights,
                      {{0.8f, true}, {0.5f, false}, {0.3f, false}, {0.2f, false}, {0.1f, false}}));
    }
}

TEST(LayerCounts, CountsSaturateAt255AndRowZeroIsNeverCounted) {
    std::vector<uint8_t> counts(40 * 20, 0);
    TileVertex v[3];
    surface(1.0f, v);
    const RasterBand view = {0, 20, 0, 40};
    // 300 passes are more than a byte can count; a wrapping counter would end at 44.
    for (int i = 0; i < 300; ++i) count_layers_triangle(v[0], v[1], v[2], view, counts.data(), 40);
    EXPECT_EQ(counts[size_t(10 * 40 + 3)], 255);
    EXPECT_EQ(counts[size_t(3)], 0);
    EXPECT_EQ(counts[size_t(15 * 40 + 19)], 255);
    EXPECT_EQ(counts[size_t(15 * 40 + 20)], 0); // right of the triangle's row 15
    // the count of each pixel: 255 where covered
    const uint64_t covered = uint64_t(std::count(counts.begin(), counts.end(), 255));
    // By the 80 - 4 y rule 580 pixels are covered, 400 in rows 1 to 10 and 180 below, so the sum
    // is 147900 and needs more than 16 bits.
    EXPECT_EQ(sum_layer_counts(counts.data(), counts.size()), 255 * covered);
}

TEST(LayerCounts, PointersRunInPixelOrderAndEmptyPixelsGetNone) {
    const uint8_t counts[] = {2, 0, 3, 1, 0};
    uint32_t first[5];
    // Slots are handed out from 10 on: pixel 2 starts at 10 + 2 = 12, pixel 3 at 12 + 3 = 15, and
    // the result 16 is the slot after the last. The 0 of an empty pixel is no list start, so its
    // count has to be looked at first.
    EXPECT_EQ(build_layer_pointers(counts, 5, 10, first), 16u);
    const uint32_t expected[] = {10, 0, 12, 15, 0};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(first[i], expected[i]) << i;
    float store[16];
    // The -1 marks untouched slots; slot 9 lies just before the first list and must keep it.
    std::fill_n(store, 16, -1.0f);
    clear_layer_slots(counts, first, 5, store);
    EXPECT_EQ(store[9], -1.0f);
    for (int s = 10; s < 16; ++s) EXPECT_EQ(store[s], kLayerFarDepth) << s;
}

TEST(LayerPeel, PositionIsTheFirstSlotWithin1Point1AndStopsAtTheTenth) {
    float slots[12];
    std::iota(slots, slots + 12, 1.0f);
    for (float& s : slots) s *= 10.0f; // 10, 20, ..., 120
    struct Case {
        int count;
        float z;
        int position;
    };
    // 11.05 is 1.05 from slot 0 and so takes it. Without a match, a list of three gives 3, one
    // past its end, while a full ten or an empty list gives -1. 110 sits in the eleventh slot,
    // which is not searched.
    for (const Case& c :
         {Case{12, 10.0f, 0}, Case{12, 11.05f, 0}, Case{12, 30.5f, 2}, Case{12, 100.0f, 9},
          Case{12, 110.0f, -1}, Case{3, 55.0f, 3}, Case{10, 55.0f, -1}, Case{0, 10.0f, -1}})
        EXPECT_EQ(layer_position(slots, c.count, c.z), c.position) << c.count << " " << c.z;
}

// Mode 20 from the counts to the shading: weights 1.0 (highlighted), 0.9 and
// 0.8 by depth position; two fragments closer than 1.1 both take the nearer
// one's place; the eleventh surface adds nothing.
TEST(LayerPeel, SurfacesAddByTheirPositionInTheList) {
    PhongLight lights[3];
    test_lights(lights);
    auto peel = [&](std::initializer_list<float> depths) {
        FloatCanvas canvas(40, 20);
        std::vector<uint8_t> counts(40 * 20, 0);
        std::vector<uint32_t> first(40 * 20);
        TileVertex v[3];
        for (float z : depths) {
            surface(z, v);
            // Counting must cover all surfaces before the store is allocated, because the total
            // sets its size and the counts set where each pixel's list begins.
            count_layers_triangle(v[0], v[1], v[2], canvas.whole(), counts.data(), 40);
        }
        const uint64_t total = sum_layer_counts(counts.data(), counts.size());
        std::vector<float> store(total);
        build_layer_pointers(counts.data(), counts.size(), 0, first.data());
        clear_layer_slots(counts.data(), first.data(), counts.size(), store.data());
        // The lists only point into the three vectors, which must stay alive and keep their size
        // until shading is done.
        const LayerLists lists = {counts.data(), first.data(), store.data(), 40};
        // All depths are inserted before any shading, as a later, nearer surface would shift the
        // positions.
        for (float z : depths) {
            surface(z, v);
            insert_layers_triangle(v[0], v[1], v[2], canvas.whole(), lists);
        }
        for (float z : depths) {
            surface(z, v);
            shade_layers_triangle(v[0], v[1], v[2], canvas.whole(), inputs_for(canvas, lights),
                                  lists);
        }
        EXPECT_EQ(canvas.pixel(3, 0), 0u);
        return canvas.pixel(3, 10);
    };
    auto weight = [](int k) { return float(10 - k) * 0.1f; };
    // In the low channel this is 144 + 40 + 35 = 219.
    EXPECT_EQ(peel({30.0f, 10.0f, 20.0f}),
              expected_sum(lights, {{weight(0), true}, {weight(1), false}, {weight(2), false}}));
    // Both lie within 1.1 of the first slot, 10, so each adds 144 in the low channel; 288
    // saturates to 255.
    EXPECT_EQ(peel({10.5f, 10.0f}), expected_sum(lights, {{weight(0), true}, {weight(0), true}}));
    std::initializer_list<std::pair<float, bool>> ten = {
        {weight(0), true},  {weight(1), false}, {weight(2), false}, {weight(3), false},
        {weight(4), false}, {weight(5), false}, {weight(6), false}, {weight(7), false},
        {weight(8), false}, {weight(9), false}};
    EXPECT_EQ(peel({110, 100, 90, 80, 70, 60, 50, 40, 30, 20, 10}), expected_sum(lights, ten));
}
