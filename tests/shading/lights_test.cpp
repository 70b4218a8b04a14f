#include <gtest/gtest.h>

#include <cmath>

#include "shading/light_ramp.h"
#include "shading/lighting_maps.h"
#include "shading/lights.h"

namespace {

// A scene with its maps and three copies of the first initial light turned
// to `direction`.
struct LightScene {
    Scene scene;
    explicit LightScene(Vec3 direction) {
        set_screen_size(scene, 480, 120);
        EXPECT_TRUE(allocate_pixel_buffers(scene));
        for (LightSource& light : scene.light_sources) {
            light = Scene().light_sources[0];
            light.direction = direction;
        }
    }
    uint32_t shade(int c, int r) const { return scene.shade_map[size_t(r) * kMapSize + c]; }
    uint32_t env(int c, int r) const { return scene.env_map[size_t(r) * kMapSize + c]; }
};

float length(const float* d, int lanes) {
    float sum = 0;
    for (int k = 0; k < lanes; ++k) sum += d[k] * d[k];
    return std::sqrt(sum);
}

} // namespace

TEST(LightRamp, EndsAndExponent) {
    const Scene scene;
    const LightSource& light0 = scene.light_sources[0];
    // t = 1 gives the specular colour (255, 255, 5)
    EXPECT_EQ(light_ramp(light0, 1.0f), 0x0005FFFFu);
    // t = 0 gives A S / (A + S + D): 3825/321 -> 12, 25245/425 -> 59, 85/33 -> 3
    EXPECT_EQ(light_ramp(light0, 0.0f), 0x00033B0Cu);
    // t = 0.5: t^8 for exponent 5, t^64 (about 0) for exponent 255
    LightSource light1 = scene.light_sources[1];
    EXPECT_EQ(light_ramp(light1, 0.5f), 0x00024102u);
    light1.exponent = 255;
    EXPECT_EQ(light_ramp(light1, 0.5f), 0x00014001u);
}

TEST(ShadeMap, LightsOnlyWhereZeroIsBelowTBelowOne) {
    LightScene lit({1, 0, 0});
    build_shade_map(lit.scene);
    const LightSource& light = lit.scene.light_sources[0];
    EXPECT_EQ(lit.shade(384, 256), light_ramp(light, 0.5f)); // normal x = 0.5
    EXPECT_EQ(lit.shade(256, 256), 0u);                      // t = 0
    EXPECT_EQ(lit.shade(128, 300), 0u);                      // t < 0
    LightScene slanted({0.6f, 0.8f, 0});
    build_shade_map(slanted.scene);
    EXPECT_EQ(slanted.shade(511, 511), 0u); // outside the disc t reaches 1.39
    EXPECT_NE(slanted.shade(300, 300), 0u);
}

TEST(ShadeMap, InitialLightsLightTheCentreWithTheHeadlightsHighlight) {
    LightScene initial({0, 0, -1});
    initial.scene.light_sources[1] = Scene().light_sources[1];
    initial.scene.light_sources[2] = Scene().light_sources[2];
    normalize_light_sources(initial.scene);
    build_shade_map(initial.scene);
    // the normal (0, 0, -1) faces light 0 head on (t = 1, its specular colour)
    // and lights 1 and 2 at t = 0.816
    const LightSource* l = initial.scene.light_sources;
    const float t = -l[1].direction.z;
    const uint32_t ramps[3] = {l[0].specular[0] | uint32_t(l[0].specular[1]) << 8 |
                                   uint32_t(l[0].specular[2]) << 16,
                               light_ramp(l[1], t), light_ramp(l[2], t)};
    uint32_t expected = 0;
    for (int k = 0; k < 3; ++k) {
        uint32_t channel = 0;
        for (uint32_t ramp : ramps) channel = std::max(channel, ramp >> (8 * k) & 0xFF);
        expected |= channel << (8 * k);
    }
    EXPECT_EQ(initial.shade(256, 256), expected);
    EXPECT_EQ(initial.shade(256, 256) >> 24, 0u);
}

// Regression: t exactly 1 (and t a rounding step above 1) at the centre texel
// used to drop the light, leaving a dark hole in the middle of the highlight.
TEST(ShadeMap, HighlightIsWholeAndContinuousAcrossTheCentre) {
    for (const float z : {-1.0f, -std::nextafter(1.0f, 2.0f)}) {
        LightScene head_on({0, 0, z});
        build_shade_map(head_on.scene);
        const uint32_t specular = light_ramp(head_on.scene.light_sources[0], 1.0f);
        EXPECT_EQ(head_on.shade(256, 256), specular) << "z " << z;
        // every texel within 4 of the centre is within 2 of its colour in each channel
        for (int r = 252; r <= 260; ++r)
            for (int c = 252; c <= 260; ++c)
                for (int k = 0; k < 3; ++k) {
                    const int near = int(head_on.shade(c, r) >> (8 * k) & 0xFF);
                    const int centre = int(specular >> (8 * k) & 0xFF);
                    EXPECT_LE(std::abs(near - centre), 2) << c << ", " << r << " z " << z;
                }
    }
}

TEST(EnvMap, SpotsWithinTheirSquareWindows) {
    LightScene centred({0, 0, -1});
    build_env_map(centred.scene);
    const LightSource& light = centred.scene.light_sources[0];
    EXPECT_EQ(centred.env(256, 256), 0xFF000000u | light_ramp(light, 1.0f));
    EXPECT_EQ(centred.env(260, 253), 0xFF000000u | light_ramp(light, 1.0f)); // flattened top
    // farther than 256 from the centre but inside the window: the t = 0 colour
    EXPECT_EQ(centred.env(0, 0), 0xFF000000u | light_ramp(light, 0.0f));
    LightScene shifted({0.5f, 0, -0.8f}); // centre at column 384
    build_env_map(shifted.scene);
    EXPECT_EQ(shifted.env(0, 256), 0xFF000000u); // outside every window
    EXPECT_EQ(shifted.env(384, 256), 0xFF000000u | light_ramp(light, 1.0f));
}

TEST(Lights, NormalizingGivesUnitDirections) {
    Scene scene;
    normalize_light_sources(scene);
    normalize_phong_light_directions(scene);
    for (int i = 0; i < 3; ++i) {
        const Vec3& d = scene.light_sources[i].direction;
        const float v[3] = {d.x, d.y, d.z};
        EXPECT_NEAR(length(v, 3), 1.0f, 1e-3f);
        EXPECT_NEAR(length(scene.phong_lights[i].direction.v, 4), 1.0f, 1e-3f);
    }
    EXPECT_NEAR(scene.phong_lights[1].direction.v[0], -0.408f, 1e-3f);
}

TEST(Lights, RandomLightsAndTheirPhongForms) {
    Scene scene;
    scene.rand_seed = 4321;
    randomize_lights(scene);
    LightSource first[3];
    std::copy(scene.light_sources, scene.light_sources + 3, first);
    for (int i = 0; i < 3; ++i) {
        const LightSource& l = scene.light_sources[i];
        const PhongLight& p = scene.phong_lights[i];
        EXPECT_EQ(l.exponent, 5);
        EXPECT_GE(l.direction.x, -1.0f);
        EXPECT_LE(l.direction.x, 0.9975f);
        EXPECT_LE(l.direction.z, 0.0f);
        EXPECT_GE(l.direction.z, -1.998f);
        EXPECT_LE(p.direction.v[2], 0.0f);
        EXPECT_EQ(p.direction.v[3], 0.0f);
        EXPECT_NEAR(length(p.direction.v, 4), 1.0f, 1e-3f);
        for (int k = 0; k < 3; ++k) {
            EXPECT_GE(l.specular[k], 220);
            EXPECT_LE(l.specular[k], 254);
            EXPECT_GE(l.diffuse[k], 100);
            EXPECT_LT(l.diffuse[k], l.specular[k]);
            EXPECT_GE(l.ambient[k], 1);
            EXPECT_LT(l.ambient[k], l.diffuse[k]);
            EXPECT_EQ(p.diffuse.v[k], float(l.diffuse[k] >> 1));
            EXPECT_EQ(p.ambient.v[k], float(l.ambient[k] >> 1));
            EXPECT_EQ(p.specular.v[k], float(l.specular[k]));
        }
        EXPECT_GE(l.specular[3], 220); // the fourth word is drawn too
        EXPECT_EQ(p.specular.v[3], 0.0f);
        EXPECT_EQ(l.diffuse[3], 0); // and these fourth words keep their values
    }
    randomize_lights(scene);
    int changed = 0;
    for (int i = 0; i < 3; ++i) {
        const LightSource &a = first[i], &b = scene.light_sources[i];
        changed += a.direction.x != b.direction.x || a.direction.z != b.direction.z;
        for (int k = 0; k < 3; ++k) changed += a.specular[k] != b.specular[k];
    }
    EXPECT_GT(changed, 0);
}
