// The four-pixel forms of the transparent modes' fillers against their
// one-pixel references: random triangles, lights and textures drawn into a
// random tile of a small view, the whole frame and depth buffer compared.

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <random>
#include <vector>

#include "raster/glass_fill.h"
#include "raster/layer_peel.h"
#include "raster/weighted_fill.h"
#include "tile_fixture.h"

using namespace tile_test;

namespace {

constexpr int kWidth = 70, kHeight = 40;

struct Triangle {
    TileVertex v[3];
};

struct Case {
    PhongLight lights[3];
    std::vector<Triangle> triangles;
    const uint32_t* texture;
    RasterBand tile;
    std::vector<int32_t> layers; // mode 19's starting lists
};

// Corners up to 20 pixels outside the view, so that spans start left of it;
// depths 1..5, so that surfaces meet within the 1.1 of the front test and a
// sloped one is front-most over part of a group of four.
Case random_case(std::mt19937& rng, const std::vector<uint32_t>& texture) {
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f), depth(1.0f, 5.0f),
        colour(-20.0f, 200.0f), coordinate(-20.0f, 530.0f);
    Case c;
    for (PhongLight& l : c.lights) {
        for (int k = 0; k < 3; ++k) l.direction.v[k] = unit(rng);
        for (int k = 0; k < 4; ++k) {
            l.diffuse.v[k] = colour(rng);
            l.ambient.v[k] = colour(rng) * 0.2f;
            l.specular.v[k] = colour(rng);
        }
    }
    const int count = 1 + int(rng() % 6);
    for (int t = 0; t < count; ++t) {
        Triangle tri;
        for (TileVertex& v : tri.v) {
            const Vec3 n = {unit(rng), unit(rng), unit(rng)};
            v = vertex(int(rng() % (kWidth + 40)) - 20, int(rng() % (kHeight + 40)) - 20,
                       depth(rng), n, coordinate(rng), coordinate(rng));
        }
        c.triangles.push_back(tri);
    }
    c.texture = texture.data();
    // four-entry lists of depths 1..8 or far, sorted but for one in eight
    c.layers.resize(size_t(4 * kWidth * kHeight));
    for (size_t p = 0; p < c.layers.size(); p += 4) {
        float list[4];
        for (float& z : list) z = rng() % 3 ? 6000.1f : float(1 + rng() % 8);
        if (rng() % 8) std::sort(list, list + 4);
        for (int k = 0; k < 4; ++k) c.layers[p + size_t(k)] = std::bit_cast<int32_t>(list[k]);
    }
    const int16_t left = int16_t(rng() % 30), top = int16_t(rng() % 20);
    c.tile = {top, int16_t(top + 1 + rng() % (kHeight - top)), left,
              int16_t(left + 1 + rng() % (kWidth - left))};
    return c;
}

// One pixel at a time (the references), four, or eight where the processor
// can.
enum class Form { one_pixel, four, eight };

TileInputs case_inputs(FloatCanvas& canvas, const Case& c, Form form) {
    TileInputs in = inputs_for(canvas, c.lights);
    in.texture = c.texture;
    in.wide = form == Form::eight;
    return in;
}

// Modes 17 and 18: the depth pre-pass over all triangles, then the shading.
void draw_glass(FloatCanvas& canvas, const Case& c, bool textured, Form form) {
    const TileInputs in = case_inputs(canvas, c, form);
    const bool one_pixel = form == Form::one_pixel;
    for (const Triangle& t : c.triangles) {
        auto prepass = one_pixel ? depth_prepass_triangle_scalar : depth_prepass_triangle;
        prepass(t.v[0], t.v[1], t.v[2], c.tile, canvas.target());
    }
    for (const Triangle& t : c.triangles) {
        auto fill = textured ? (one_pixel ? fill_glass_texture_triangle_scalar
                                          : fill_glass_texture_triangle)
                             : (one_pixel ? fill_glass_triangle_scalar : fill_glass_triangle);
        fill(t.v[0], t.v[1], t.v[2], c.tile, in);
    }
}

// Mode 19 over lists already part filled: the layer pre-pass, then the
// weighted shading.
void draw_weighted(FloatCanvas& canvas, const Case& c, Form form) {
    canvas.depth = c.layers;
    const TileInputs in = case_inputs(canvas, c, form);
    const bool one_pixel = form == Form::one_pixel;
    for (const Triangle& t : c.triangles) {
        auto prepass = one_pixel ? layer_prepass_triangle_scalar : layer_prepass_triangle;
        prepass(t.v[0], t.v[1], t.v[2], c.tile, canvas.target());
    }
    for (const Triangle& t : c.triangles) {
        auto fill = one_pixel ? fill_weighted_triangle_scalar : fill_weighted_triangle;
        fill(t.v[0], t.v[1], t.v[2], c.tile, in);
    }
}

// Mode 20 from the counts to the shading; eleven copies of the first
// triangle, each 2 farther, give lists longer than the ten positions drawn.
void draw_peeled(FloatCanvas& canvas, const Case& c, Form form) {
    const TileInputs in = case_inputs(canvas, c, form);
    const bool one_pixel = form == Form::one_pixel;
    std::vector<Triangle> triangles = c.triangles;
    for (int k = 1; k <= 11; ++k) {
        Triangle farther = c.triangles[0];
        for (TileVertex& v : farther.v) {
            v.normal_depth.v[3] += 2.0f * float(k);
            v.tex_depth.v[2] = v.normal_depth.v[3];
        }
        triangles.push_back(farther);
    }
    const size_t pixels = size_t(kWidth * kHeight);
    std::vector<uint8_t> counts(pixels, 0);
    std::vector<uint32_t> first(pixels);
    for (const Triangle& t : triangles)
        count_layers_triangle(t.v[0], t.v[1], t.v[2], c.tile, counts.data(), kWidth);
    std::vector<float> store(sum_layer_counts(counts.data(), pixels) + 1);
    build_layer_pointers(counts.data(), pixels, 0, first.data());
    clear_layer_slots(counts.data(), first.data(), pixels, store.data());
    const LayerLists lists = {counts.data(), first.data(), store.data(), kWidth};
    for (const Triangle& t : triangles)
        insert_layers_triangle(t.v[0], t.v[1], t.v[2], c.tile, lists);
    for (const Triangle& t : triangles) {
        auto shade = one_pixel ? shade_layers_triangle_scalar : shade_layers_triangle;
        shade(t.v[0], t.v[1], t.v[2], c.tile, in, lists);
    }
}

} // namespace

TEST(TransparencyLanes, FourAndEightPixelFormsDrawWhatTheOnePixelReferencesDraw) {
    std::mt19937 rng(2026);
    std::vector<Form> forms = {Form::four};
    if (cpu_has_wide_lanes()) forms.push_back(Form::eight);
    std::vector<uint32_t> texture(static_cast<size_t>(kMapEntries));
    for (uint32_t& texel : texture) texel = uint32_t(rng());
    int drawn = 0;
    for (int round = 0; round < 200; ++round) {
        const Case c = random_case(rng, texture);
        for (int mode : {17, 18, 19, 20}) {
            const int layers = mode == 19 ? 4 : 1;
            auto draw = [&](Form form) {
                FloatCanvas canvas(kWidth, kHeight, layers);
                if (mode == 17 || mode == 18) draw_glass(canvas, c, mode == 18, form);
                if (mode == 19) draw_weighted(canvas, c, form);
                if (mode == 20) draw_peeled(canvas, c, form);
                return canvas;
            };
            const FloatCanvas reference = draw(Form::one_pixel);
            for (Form form : forms) {
                const FloatCanvas lanes = draw(form);
                ASSERT_EQ(lanes.frame, reference.frame)
                    << "mode " << mode << " round " << round << " form " << int(form);
                ASSERT_EQ(lanes.depth, reference.depth)
                    << "mode " << mode << " round " << round << " form " << int(form);
            }
            drawn += int(std::count_if(reference.frame.begin(), reference.frame.end(),
                                       [](uint32_t p) { return p != 0; }));
        }
    }
    // the cases draw: a comparison of empty frames would prove nothing
    EXPECT_GT(drawn, 100000);
}

// A sorted list of four takes a depth at every position, and the branch-free
// insertion keeps the lists the one-by-one pre-pass relies on: sorted, with
// the four nearest of all the depths given.
TEST(LayerPrepass, RandomInsertionsKeepTheFourNearestSorted) {
    std::mt19937 rng(5);
    for (int round = 0; round < 2000; ++round) {
        float list[4] = {6000.1f, 6000.1f, 6000.1f, 6000.1f};
        std::vector<float> all;
        const int n = 1 + int(rng() % 9);
        for (int k = 0; k < n; ++k) {
            // few distinct values, so that equal depths are common
            const float z = float(rng() % 8);
            all.push_back(z);
            insert_layer_depth(list, z);
        }
        all.resize(all.size() + 4, 6000.1f);
        std::sort(all.begin(), all.end());
        for (int k = 0; k < 4; ++k) ASSERT_EQ(list[k], all[size_t(k)]) << round << " " << k;
    }
}
