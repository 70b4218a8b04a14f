#include <gtest/gtest.h>

#include <cmath>

#include "core/raster_types.h"
#include "mesh/displacement.h"
#include "mesh_fixtures.h"

namespace {

constexpr int32_t kDefaultFactor = 5800;

// One vertex at the origin with normal +x, mapped to texel (s, t) of colour c
// and seen with view normal z.
struct OneVertex {
    Scene s;
    OneVertex(uint32_t colour, float view_z, int16_t tex_s_value = 3, int16_t tex_t_value = 4) {
        s.texture_image.allocate(4 * kMapEntries);
        load_mesh(s, {{0, 0, 0}}, {});
        s.vertex_normals[0] = {1, 0, 0};
        s.view_normals[0] = {0, 0, view_z};
        s.tex_coords[0] = pack_tex_coord(tex_s_value, tex_t_value);
        const int ss = std::min<int>(tex_s_value, 511), tt = std::min<int>(tex_t_value, 511);
        s.texture_image[size_t(tt) * kMapSize + size_t(ss)] = colour;
    }
    float moved(uint32_t excluded, bool facing_only) {
        displace_object(s, {kDefaultFactor, excluded, facing_only});
        return s.vertices[0].x;
    }
};

} // namespace

TEST(Displacement, WhiteBlackAndExcludedColours) {
    struct Case {
        uint32_t texel, excluded;
        float expected;
    };
    const Case cases[] = {
        {0xFFFFFF, 0xFFFFFF, 0.0f},           // white under "whit": left alone
        {0xFFFFFF, 0, 765.0f / 5800.0f},      // white under "blck": 0.1319
        {0x000000, 0xFFFFFF, 0.0f},           // black: brightness 0
        {0x000000, 0, 0.0f},                  // black under "blck": excluded
        {0x010203, 0xFFFFFF, 6.0f / 5800.0f}, // blue + green + red
        {0xFF010203, 0x010203, 0.0f},         // the top byte is no colour
    };
    for (const Case& c : cases) {
        OneVertex v(c.texel, -1.0f);
        EXPECT_FLOAT_EQ(v.moved(c.excluded, false), c.expected) << std::hex << c.texel;
    }
}

TEST(Displacement, PositiveOnlyMovesVerticesWhoseViewNormalZHasItsSignBitSet) {
    struct Case {
        float view_z;
        bool moves;
    };
    for (const Case& c :
         {Case{-0.5f, true}, Case{-0.0f, true}, Case{0.0f, false}, Case{0.5f, false}}) {
        OneVertex v(0xFFFFFF, c.view_z);
        EXPECT_EQ(v.moved(0, true) != 0.0f, c.moves) << c.view_z;
        OneVertex whole(0xFFFFFF, c.view_z);
        EXPECT_NE(whole.moved(0, false), 0.0f); // "whol" moves it whatever its normal
    }
}

TEST(Displacement, CoordinatesAtTheMapsEdgeReadItsLastTexel) {
    // (512, 512) is the corner of the unit box under a planar projection
    OneVertex v(0xFFFFFF, -1.0f, 512, 512);
    EXPECT_FLOAT_EQ(v.moved(0, false), 765.0f / 5800.0f);
}
