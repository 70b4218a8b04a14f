// The four- and eight-pixel forms of the per-pixel modes' fillers against
// their one-pixel references: random triangles, lights and textures drawn into a
// random tile of a small view, the whole frame and depth buffer compared.

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <random>
#include <vector>

#include "core/controls.h"
#include "raster/glass_fill.h"
#include "raster/layer_peel.h"
#include "raster/phong_fill.h"
#include "raster/tile_walk.h"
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
// can; for modes 19 and 20 also eight with the left-over pixels carried from
// triangle to triangle, so that a batch holds pixels of several triangles
// and the same pixel more than once.
enum class Form { one_pixel, four, eight, eight_carried };

TileInputs case_inputs(FloatCanvas& canvas, const Case& c, Form form) {
    TileInputs in = inputs_for(canvas, c.lights);
    in.texture = c.texture;
    in.wide = form == Form::eight || form == Form::eight_carried;
    return in;
}

// Modes 15 and 16: the depth-tested fill of every triangle.
void draw_phong(FloatCanvas& canvas, const Case& c, bool textured, Form form) {
    const TileInputs in = case_inputs(canvas, c, form);
    const bool one_pixel = form == Form::one_pixel;
    for (const Triangle& t : c.triangles) {
        auto fill = textured ? (one_pixel ? fill_phong_texture_triangle_scalar
                                          : fill_phong_texture_triangle)
                             : (one_pixel ? fill_phong_triangle_scalar : fill_phong_triangle);
        fill(t.v[0], t.v[1], t.v[2], c.tile, in);
    }
}

// Modes 15 and 16 in two steps: every triangle's fragments kept, then lit
// once a pixel. The marks must be all 0 again after the shading.
void draw_phong_kept(FloatCanvas& canvas, const Case& c, bool textured, Form form) {
    const TileInputs in = case_inputs(canvas, c, form);
    const size_t pixels = size_t((c.tile.bottom - c.tile.top) * kWidth);
    std::vector<F32x4> values(2 * pixels, splat4(0.0f));
    std::vector<uint8_t> marked(pixels, 0);
    const TileFragments kept = {values.data(), marked.data()};
    for (const Triangle& t : c.triangles) {
        auto store = textured ? store_phong_texture_fragments : store_phong_fragments;
        store(t.v[0], t.v[1], t.v[2], c.tile, in, kept);
    }
    if (textured) shade_phong_texture_fragments(c.tile, in, kept);
    if (!textured) shade_phong_fragments(c.tile, in, kept);
    ASSERT_EQ(std::count(marked.begin(), marked.end(), 0), std::ptrdiff_t(pixels));
}

// Modes 17 and 18: the depth pre-pass over all triangles, then the shading.
void draw_glass(FloatCanvas& canvas, const Case& c, bool textured, Form form) {
    const TileInputs in = case_inputs(canvas, c, form);
    const bool one_pixel = form == Form::one_pixel;
    for (const Triangle& t : c.triangles) {
        auto prepass = one_pixel ? depth_prepass_triangle_scalar : depth_prepass_triangle;
        prepass(t.v[0], t.v[1], t.v[2], c.tile, in);
    }
    for (const Triangle& t : c.triangles) {
        auto fill = textured ? (one_pixel ? fill_glass_texture_triangle_scalar
                                          : fill_glass_texture_triangle)
                             : (one_pixel ? fill_glass_triangle_scalar : fill_glass_triangle);
        fill(t.v[0], t.v[1], t.v[2], c.tile, in);
    }
}

// Modes 17 to 19 in two steps as the tile stage draws them: every
// triangle's fragments kept while they fit (modes 17 and 18 with their
// depth test, the pre-pass alone for the rest), then lit, or dropped and the
// fill drawn (mode 19 after the pre-pass over every triangle). Returns
// whether they fit. The counts must be all 0 again at the end.
bool draw_kept(FloatCanvas& canvas, const Case& c, int mode, Form form) {
    if (mode == kModeWeighted) canvas.depth = c.layers;
    const TileInputs in = case_inputs(canvas, c, form);
    const int pixels = (c.tile.bottom - c.tile.top) * kWidth;
    std::vector<F32x4> values(size_t(2 * kKeptLayers * pixels), splat4(0.0f));
    std::vector<uint8_t> counts(size_t(pixels), 0);
    const KeptFragments kept = {values.data(), counts.data(), pixels};
    bool fits = true;
    if (mode == kModeWeighted) {
        for (const Triangle& t : c.triangles)
            fits = fits && keep_textured_fragments(t.v[0], t.v[1], t.v[2], c.tile, kWidth, kept);
        if (!fits) {
            clear_kept_fragments(c.tile, kWidth, kept);
            for (const Triangle& t : c.triangles)
                layer_prepass_triangle(t.v[0], t.v[1], t.v[2], c.tile, in);
        }
    } else {
        auto store =
            mode == kModeGlassTexture ? store_glass_texture_fragments : store_glass_fragments;
        for (const Triangle& t : c.triangles) {
            if (!fits) {
                depth_prepass_triangle(t.v[0], t.v[1], t.v[2], c.tile, in);
                continue;
            }
            fits = store(t.v[0], t.v[1], t.v[2], c.tile, in, kept);
        }
        if (!fits) clear_kept_fragments(c.tile, kWidth, kept);
    }
    if (fits) {
        auto shade = mode == kModeWeighted       ? shade_weighted_fragments
                     : mode == kModeGlassTexture ? shade_glass_texture_fragments
                                                 : shade_glass_fragments;
        shade(c.tile, in, kept);
    } else {
        auto fill = mode == kModeWeighted       ? fill_weighted_triangle
                    : mode == kModeGlassTexture ? fill_glass_texture_triangle
                                                : fill_glass_triangle;
        for (const Triangle& t : c.triangles) fill(t.v[0], t.v[1], t.v[2], c.tile, in);
    }
    EXPECT_EQ(std::count(counts.begin(), counts.end(), 0), std::ptrdiff_t(pixels));
    return fits;
}

// Mode 19 over lists already part filled: the layer pre-pass, then the
// weighted shading.
void draw_weighted(FloatCanvas& canvas, const Case& c, Form form) {
    canvas.depth = c.layers;
    const TileInputs in = case_inputs(canvas, c, form);
    const bool one_pixel = form == Form::one_pixel;
    for (const Triangle& t : c.triangles) {
        auto prepass = one_pixel ? layer_prepass_triangle_scalar : layer_prepass_triangle;
        prepass(t.v[0], t.v[1], t.v[2], c.tile, in);
    }
    CarriedPixels carried;
    for (const Triangle& t : c.triangles) {
        if (form == Form::eight_carried) {
            fill_weighted_triangle_carried(t.v[0], t.v[1], t.v[2], c.tile, in, carried);
            continue;
        }
        auto fill = one_pixel ? fill_weighted_triangle_scalar : fill_weighted_triangle;
        fill(t.v[0], t.v[1], t.v[2], c.tile, in);
    }
    finish_weighted_pixels(in, carried);
}

// Mode 20 from the counts to the shading of `triangles` inside `tile`; with
// `keep`, where no pixel meets more than kKeptLayers of them, in one walk
// through kept fragments as the tile stage draws it. Returns whether the
// fragments were kept.
bool draw_peeled(FloatCanvas& canvas, const Case& c, const std::vector<Triangle>& triangles,
                 RasterBand tile, Form form, bool keep = false) {
    const TileInputs in = case_inputs(canvas, c, form);
    const bool one_pixel = form == Form::one_pixel;
    if (keep) {
        const int tile_pixels = (tile.bottom - tile.top) * kWidth;
        std::vector<F32x4> values(size_t(2 * kKeptLayers * tile_pixels), splat4(0.0f));
        std::vector<uint8_t> kept_counts(size_t(tile_pixels), 0);
        const KeptFragments kept = {values.data(), kept_counts.data(), tile_pixels};
        bool fits = true;
        for (const Triangle& t : triangles)
            fits = fits && keep_textured_fragments(t.v[0], t.v[1], t.v[2], tile, kWidth, kept);
        if (fits) {
            shade_peeled_fragments(tile, in, kept);
            EXPECT_EQ(std::count(kept_counts.begin(), kept_counts.end(), 0),
                      std::ptrdiff_t(tile_pixels));
            return true;
        }
        // the store draws nothing: the counts draw the tile
        EXPECT_EQ(std::count(canvas.frame.begin(), canvas.frame.end(), 0u),
                  std::ptrdiff_t(canvas.frame.size()));
    }
    const size_t pixels = size_t(kWidth * kHeight);
    std::vector<uint8_t> counts(pixels, 0);
    std::vector<uint32_t> first(pixels);
    for (const Triangle& t : triangles)
        count_layers_triangle(t.v[0], t.v[1], t.v[2], tile, counts.data(), kWidth);
    std::vector<float> store(sum_layer_counts(counts.data(), pixels) + 1);
    auto pointers = one_pixel ? build_layer_pointers_scalar : build_layer_pointers;
    pointers(counts.data(), pixels, 0, first.data());
    clear_layer_slots(counts.data(), first.data(), pixels, store.data());
    const LayerLists lists = {counts.data(), first.data(), store.data(), kWidth, in.wide};
    for (const Triangle& t : triangles) {
        auto insert = one_pixel ? insert_layers_triangle_scalar : insert_layers_triangle;
        insert(t.v[0], t.v[1], t.v[2], tile, lists);
    }
    CarriedPixels carried;
    for (const Triangle& t : triangles) {
        if (form == Form::eight_carried) {
            shade_layers_triangle_carried(t.v[0], t.v[1], t.v[2], tile, in, lists, carried);
            continue;
        }
        auto shade = one_pixel ? shade_layers_triangle_scalar : shade_layers_triangle;
        shade(t.v[0], t.v[1], t.v[2], tile, in, lists);
    }
    finish_peeled_pixels(in, lists, carried);
    return false;
}

// The case's triangles with eleven copies of the first, each 2 farther, so
// that lists grow longer than the ten positions drawn.
std::vector<Triangle> with_farther_copies(const Case& c) {
    std::vector<Triangle> triangles = c.triangles;
    for (int k = 1; k <= 11; ++k) {
        Triangle farther = c.triangles[0];
        for (TileVertex& v : farther.v) {
            v.normal_depth.v[3] += 2.0f * float(k);
            v.tex_depth.v[2] = v.normal_depth.v[3];
        }
        triangles.push_back(farther);
    }
    return triangles;
}

// One to five surfaces over the whole view, each two triangles meeting on a
// diagonal, sloped in depth so that they cross and come within the 1.1 of
// each other: long runs of pixels whose lists are of one length, the layout
// of a closed mesh. The case's first triangle on top breaks some runs. One
// surface in four lies about the depth of an empty slot, so that some of its
// fragments do not go into their lists and some match an empty slot.
std::vector<Triangle> layered_surfaces(std::mt19937& rng, const Case& c) {
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f), depth(1.0f, 6.0f),
        coordinate(0.0f, 511.0f);
    const int corners[4][2] = {{0, 0}, {kWidth, 0}, {kWidth, kHeight}, {0, kHeight}};
    std::vector<Triangle> triangles;
    const int surfaces = 1 + int(rng() % 5);
    for (int s = 0; s < surfaces; ++s) {
        const bool far = rng() % 4 == 0;
        TileVertex v[4];
        for (int k = 0; k < 4; ++k) {
            const float z = far ? kLayerFarDepth + 2.0f * unit(rng) : depth(rng);
            v[k] = vertex(corners[k][0], corners[k][1], z, {unit(rng), unit(rng), unit(rng)},
                          coordinate(rng), coordinate(rng));
        }
        triangles.push_back({{v[0], v[1], v[2]}});
        triangles.push_back({{v[0], v[2], v[3]}});
    }
    if (rng() % 2) triangles.push_back(c.triangles[0]);
    return triangles;
}

// The lane forms this processor runs.
std::vector<Form> lane_forms() {
    std::vector<Form> forms = {Form::four};
    if (cpu_has_wide_lanes()) forms.insert(forms.end(), {Form::eight, Form::eight_carried});
    return forms;
}

std::vector<uint32_t> random_texture(std::mt19937& rng) {
    std::vector<uint32_t> texture(static_cast<size_t>(kMapEntries));
    for (uint32_t& texel : texture) texel = uint32_t(rng());
    return texture;
}

} // namespace

TEST(TileLanes, FourAndEightPixelFormsDrawWhatTheOnePixelReferencesDraw) {
    std::mt19937 rng(2026);
    const std::vector<Form> forms = lane_forms();
    const std::vector<uint32_t> texture = random_texture(rng);
    int drawn = 0;
    for (int round = 0; round < 200; ++round) {
        const Case c = random_case(rng, texture);
        for (int mode : {15, 16, 17, 18, 19, 20}) {
            const int layers = mode == 19 ? 4 : 1;
            auto draw = [&](Form form) {
                FloatCanvas canvas(kWidth, kHeight, layers);
                if (mode == 15 || mode == 16) draw_phong(canvas, c, mode == 16, form);
                if (mode == 17 || mode == 18) draw_glass(canvas, c, mode == 18, form);
                if (mode == 19) draw_weighted(canvas, c, form);
                if (mode == 20) draw_peeled(canvas, c, with_farther_copies(c), c.tile, form);
                return canvas;
            };
            const FloatCanvas reference = draw(Form::one_pixel);
            for (Form form : forms) {
                if (form == Form::eight_carried && mode < 19) continue;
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

TEST(TransparencyLanes, PeelingInLanesDrawsWhatTheOnePixelReferenceDrawsOverLayeredSurfaces) {
    std::mt19937 rng(2027);
    const std::vector<Form> forms = lane_forms();
    const std::vector<uint32_t> texture = random_texture(rng);
    int kept = 0;
    for (int round = 0; round < 100; ++round) {
        const Case c = random_case(rng, texture);
        const std::vector<Triangle> triangles = layered_surfaces(rng, c);
        // the whole view half the time, so that runs start at column 0
        const RasterBand tile = rng() % 2 ? c.tile : RasterBand{0, kHeight, 0, kWidth};
        bool fits = false;
        auto draw = [&](Form form, bool keep) {
            FloatCanvas canvas(kWidth, kHeight);
            fits = draw_peeled(canvas, c, triangles, tile, form, keep);
            return canvas.frame;
        };
        const std::vector<uint32_t> reference = draw(Form::one_pixel, false);
        ASSERT_EQ(draw(Form::one_pixel, true), reference) << "round " << round;
        kept += fits;
        for (Form form : forms)
            for (bool keep : {false, true})
                ASSERT_EQ(draw(form, keep), reference)
                    << "round " << round << " form " << int(form) << " keep " << keep;
    }
    // both ends: views whose counts fit the kept fragments and views that do not
    EXPECT_GT(kept, 10);
    EXPECT_LT(kept, 90);
}

// The counts a triangle adds, sixteen at a time and then its last few
// together where its clip's row goes on: each pixel the one-pixel walk covers
// gets one (saturating at 255), no other pixel anything, for spans ending at
// and near the clip's right edge and counts near 255.
TEST(LayerCounts, SixteenCountsAtATimeCountWhatTheOnePixelWalkCovers) {
    std::mt19937 rng(17);
    const std::vector<uint32_t> texture = random_texture(rng);
    const size_t pixels = size_t(kWidth * kHeight);
    for (int round = 0; round < 300; ++round) {
        const Case c = random_case(rng, texture);
        std::vector<uint8_t> counts(pixels), reference(pixels);
        for (size_t i = 0; i < pixels; ++i) counts[i] = reference[i] = uint8_t(rng() % 3 ? 0 : 254);
        for (const Triangle& t : c.triangles) {
            count_layers_triangle(t.v[0], t.v[1], t.v[2], c.tile, counts.data(), kWidth);
            fill_tile_triangle(t.v[0], t.v[1], t.v[2], without_row_zero(c.tile), no_values,
                               [&](int y, int x, NoValues) {
                                   uint8_t& n = reference[size_t(y * kWidth + x)];
                                   n = uint8_t(n + (n < 255));
                               });
        }
        ASSERT_EQ(counts, reference) << "round " << round;
    }
}

// Counts in runs of empty pixels, small counts and full ones (255), over
// lengths that are and are not multiples of sixteen, from a start slot near
// the top of the 32 bits so that the sums wrap.
TEST(LayerPointers, SixteenPixelFormGivesTheOnePixelReferencesSlots) {
    std::mt19937 rng(11);
    for (int round = 0; round < 200; ++round) {
        std::vector<uint8_t> counts(size_t(rng() % 200));
        for (size_t i = 0; i < counts.size();) {
            const size_t run = std::min<size_t>(1 + rng() % 40, counts.size() - i);
            const uint32_t kind = rng() % 3;
            for (size_t k = 0; k < run; ++k, ++i)
                counts[i] = kind == 0   ? 0
                            : kind == 1 ? uint8_t(rng() % 4)
                                        : uint8_t(255 - rng() % 2);
        }
        const uint32_t slot = rng() % 2 ? uint32_t(rng() % 100) : UINT32_MAX - 3000;
        std::vector<uint32_t> lanes(counts.size()), reference(counts.size());
        const uint32_t end = build_layer_pointers(counts.data(), counts.size(), slot, lanes.data());
        EXPECT_EQ(
            end, build_layer_pointers_scalar(counts.data(), counts.size(), slot, reference.data()));
        ASSERT_EQ(lanes, reference) << "round " << round;
    }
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

TEST(TileLanes, ModesFifteenAndSixteenInTwoStepsDrawWhatTheFacesDrawOneByOne) {
    std::mt19937 rng(2027);
    std::vector<Form> forms = lane_forms();
    forms[0] = Form::one_pixel;
    const std::vector<uint32_t> texture = random_texture(rng);
    int drawn = 0;
    for (int round = 0; round < 200; ++round) {
        const Case c = random_case(rng, texture);
        for (bool textured : {false, true}) {
            FloatCanvas reference(kWidth, kHeight);
            draw_phong(reference, c, textured, Form::one_pixel);
            for (Form form : forms) {
                FloatCanvas kept(kWidth, kHeight);
                draw_phong_kept(kept, c, textured, form);
                ASSERT_EQ(kept.frame, reference.frame)
                    << "round " << round << " textured " << textured << " form " << int(form);
                ASSERT_EQ(kept.depth, reference.depth)
                    << "round " << round << " textured " << textured << " form " << int(form);
            }
            drawn += int(std::count_if(reference.frame.begin(), reference.frame.end(),
                                       [](uint32_t p) { return p != 0; }));
        }
    }
    EXPECT_GT(drawn, 20000);
}

TEST(TileLanes, GlassAndWeightedInTwoStepsDrawWhatThePrepassAndTheFillDraw) {
    std::mt19937 rng(2028);
    std::vector<Form> forms = lane_forms();
    forms[0] = Form::one_pixel;
    const std::vector<uint32_t> texture = random_texture(rng);
    int kept = 0, dropped = 0, drawn = 0;
    for (int round = 0; round < 200; ++round) {
        Case c = random_case(rng, texture);
        // random triangles or the layers of a closed mesh, in a tile below row 0
        if (round % 2) c.triangles = layered_surfaces(rng, c);
        // dim lights, so that three or four layers add up without saturating
        // and a fragment left out shows
        for (PhongLight& l : c.lights)
            for (int k = 0; k < 4; ++k) {
                l.diffuse.v[k] *= 0.25f;
                l.ambient.v[k] *= 0.25f;
                l.specular.v[k] *= 0.25f;
            }
        c.tile.top = std::max<int16_t>(c.tile.top, 1);
        c.tile.bottom = std::max<int16_t>(c.tile.bottom, int16_t(c.tile.top + 1));
        for (int mode : {kModeGlass, kModeGlassTexture, kModeWeighted}) {
            FloatCanvas reference(kWidth, kHeight);
            if (mode == kModeWeighted) draw_weighted(reference, c, Form::one_pixel);
            if (mode != kModeWeighted)
                draw_glass(reference, c, mode == kModeGlassTexture, Form::one_pixel);
            for (Form form : forms) {
                FloatCanvas canvas(kWidth, kHeight);
                (draw_kept(canvas, c, mode, form) ? kept : dropped) += 1;
                ASSERT_EQ(canvas.frame, reference.frame)
                    << "round " << round << " mode " << mode << " form " << int(form);
                ASSERT_EQ(canvas.depth, reference.depth)
                    << "round " << round << " mode " << mode << " form " << int(form);
            }
            drawn += int(std::count_if(reference.frame.begin(), reference.frame.end(),
                                       [](uint32_t p) { return p != 0; }));
        }
    }
    // both ends: tiles whose fragments all fit and tiles that fall back to the fill
    EXPECT_GT(kept, 100);
    EXPECT_GT(dropped, 100);
    EXPECT_GT(drawn, 20000);
}
