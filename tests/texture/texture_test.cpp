/*
 * Checks the 512 x 512 texture from its sources to its uses: random numbers, fill patterns, raw
 * files, projected coordinates, bump heights and shifting. Most tests fill the image with a
 * pattern whose value follows from s and t, run one operation and look up single texels. Messages
 * meant for the user go to a recording host, so failed loads can be checked without a window. The
 * random generator keeps its state in the scene, which lets a test set the seed and count draws
 * through it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/rand_range.h"
#include "core/raster_types.h"
#include "io/file_io.h"
#include "io/io_test_util.h"
#include "io/raw_texture.h"
#include "mesh/tex_coords.h"
#include "texture/bump_map.h"
#include "texture/texture_patterns.h"
#include "texture/texture_shift.h"

namespace {

// Keeps messages in order and adds a suffix when the error icon was asked for, so comparing the
// text checks the icon as well.
struct RecordingHost : SceneHost {
    std::vector<std::string> messages;
    void message_box(const char* text, bool error_icon) override {
        messages.push_back(std::string(text) + (error_icon ? " (error)" : ""));
    }
    void show_progress(const char*) override {}
    void blank_progress() override {}
};

// A scene with its 512 x 512 images, as allocate_pixel_buffers gives them.
struct MapScene {
    // Declared before the scene, so it is destroyed after it and the scene's host pointer stays
    // valid to the end. The pointer refers to this member, so a copied MapScene would still report
    // to the original's host.
    RecordingHost host;
    Scene scene;
    MapScene() {
        scene.host = &host;
        set_screen_size(scene, 480, 120);
        // ASSERT_TRUE cannot be used in a constructor, because it returns from the function with a
        // value-less return statement tied to void functions.
        EXPECT_TRUE(allocate_pixel_buffers(scene));
    }
    // t selects the row and s the column, so (3, 5) is entry 5 x 512 + 3 = 2563.
    uint32_t texel(int s, int t) const { return scene.texture_image[size_t(t) * kMapSize + s]; }
};

} // namespace

TEST(RandRange, StaysWithinLoToHiMinusOne) {
    Scene scene;
    struct Case {
        int lo, hi;
    } cases[] = {{0, 255}, {-1000, 1000}, {220, 255}, {1, 2}};
    for (const Case& c : cases) {
        // Both start outside the allowed results, so the first draw in range replaces them.
        int lowest = c.hi, highest = c.lo - 1;
        // The generator has a 16-bit state, so after 65,536 draws the sequence must have begun to
        // repeat and more would bring nothing new.
        for (int k = 0; k < 70000; ++k) {
            int r = rand_range(scene, c.lo, c.hi);
            lowest = std::min(lowest, r);
            highest = std::max(highest, r);
        }
        EXPECT_EQ(lowest, c.lo) << c.lo << " " << c.hi;
        EXPECT_EQ(highest, c.hi - 1) << c.lo << " " << c.hi;
    }
    // An empty range returns its bound instead of failing.
    EXPECT_EQ(rand_range(scene, 17, 17), 17);
    EXPECT_EQ(rand_range(scene, -5, -5), -5);
}

TEST(RandRange, FollowsTheSixteenBitRecurrence) {
    Scene scene;
    scene.rand_seed = 0;
    // 0 + 0x9248 rotated right by 3 is 0x1249; 1000 x 0x1249 >> 16 = 71
    EXPECT_EQ(rand_range(scene, 0, 1000), 71);
    // The rotated value is stored as the new seed and the next draw starts from it, so the two
    // calls depend on their order.
    EXPECT_EQ(scene.rand_seed, 0x1249);
    // 0x1249 + 0x9248 = 0xA491, rotated: 0x3492; -1000 + (2000 x 0x3492 >> 16) = -590
    EXPECT_EQ(rand_range(scene, -1000, 1000), -590);
}

// Stripes are 16 texels wide and depend on s alone: 511 / 16 = 31 is odd, hence the second colour.
// The XOR pattern repeats one byte in three channels, 3 ^ 5 = 6 giving 0x060606.
TEST(TextureFill, Patterns) {
    MapScene m;
    fill_texture_stripes(m.scene);
    for (int t : {0, 300, 511}) {
        EXPECT_EQ(m.texel(0, t), 0xFFFFFFFFu);
        EXPECT_EQ(m.texel(15, t), 0xFFFFFFFFu);
        EXPECT_EQ(m.texel(16, t), 0x00FF0000u);
        EXPECT_EQ(m.texel(31, t), 0x00FF0000u);
        EXPECT_EQ(m.texel(32, t), 0xFFFFFFFFu);
        EXPECT_EQ(m.texel(511, t), 0x00FF0000u);
    }
    fill_texture_xor(m.scene);
    EXPECT_EQ(m.texel(0, 0), 0x00000000u);
    EXPECT_EQ(m.texel(255, 0), 0x00FFFFFFu);
    EXPECT_EQ(m.texel(256, 0), 0x00000000u); // the XOR is cut to 8 bits
    EXPECT_EQ(m.texel(3, 5), 0x00060606u);
    fill_texture_white(m.scene);
    // The XOR fill left 0 at this texel, so the check shows that it was overwritten.
    EXPECT_EQ(m.texel(256, 0), 0xFFFFFFFFu);
}

TEST(RawTexture, SizeRulesAndChannelOrder) {
    MapScene m;
    fill_texture_xor(m.scene);
    std::vector<uint8_t> bytes(kRawTextureBytes);
    // Neighbouring bytes differ, which exposes a wrong channel order: the first three are 1, 8 and
    // 15 and make 0x0F0801.
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t(i * 7 + 1);
    // one byte short: message, texture unchanged
    std::vector<uint8_t> short_file(bytes.begin(), bytes.end() - 1);
    EXPECT_FALSE(load_raw_texture(m.scene, short_file));
    ASSERT_EQ(m.host.messages.size(), 1u);
    EXPECT_EQ(m.host.messages[0], "Not an RAW 512X512 file or read error.");
    EXPECT_EQ(m.texel(255, 0), 0x00FFFFFFu);
    // exactly the size: file byte 3i is blue
    ASSERT_TRUE(load_raw_texture(m.scene, bytes));
    EXPECT_EQ(m.texel(0, 0), 0x000F0801u);
    // The last texel takes the last three bytes, so rows are stored in file order without a
    // vertical flip.
    EXPECT_EQ(m.texel(511, 511), uint32_t(bytes[kRawTextureBytes - 3]) |
                                     uint32_t(bytes[kRawTextureBytes - 2]) << 8 |
                                     uint32_t(bytes[kRawTextureBytes - 1]) << 16);
    // a larger file loads from its first bytes, and a second load works too
    std::vector<uint8_t> larger(kRawTextureBytes + 100, 0x40);
    ASSERT_TRUE(load_raw_texture(m.scene, larger));
    EXPECT_EQ(m.texel(7, 9), 0x00404040u);
    // Still the one message from the short file: successful loads report nothing.
    EXPECT_EQ(m.host.messages.size(), 1u);
}

TEST(RawTexture, UnreadableFileGivesTheMessage) {
    MapScene m;
    TempDir dir;
    EXPECT_FALSE(load_raw_texture_file(m.scene, dir.path() + "/missing.raw"));
    std::vector<uint8_t> bytes(kRawTextureBytes, 0x11);
    ASSERT_TRUE(write_whole_file(dir.path() + "/t.raw", bytes.data(), bytes.size()));
    EXPECT_TRUE(load_raw_texture_file(m.scene, dir.path() + "/t.raw"));
    EXPECT_EQ(m.texel(1, 1), 0x00111111u);
    EXPECT_EQ(m.host.messages.size(), 1u);
}

// The planes map -1 to 0, 0 to 256 and 1 to 512, which is one past the last texel index. On the
// sphere, s grows by 64 for a quarter turn and 128 for a half turn from +z, and the origin, which
// has no direction, gives the middle.
TEST(TexCoords, Projections) {
    struct Case {
        int mapping;
        Vec3 vertex;
        int s, t;
    } cases[] = {
        {kMapPlaneXY, {1, 0, -1}, 512, 256},
        {kMapPlaneXZ, {1, 0, -1}, 256, 0}, // s from y, not x
        {kMapPlaneYZ, {1, 0, -1}, 0, 256},
        {kMapPlaneXY, {-0.5f, 0.994140625f, 0}, 128, 510}, // 510.5 rounds to even
        {kMapPlaneXY, {0.001953125f, 0, 0}, 256, 256},     // 256.5 rounds to even
        {kMapSphere, {0, 0, 1}, 256, 256},
        {kMapSphere, {1, 0, 0}, 320, 256},
        {kMapSphere, {0, 0, 0}, 256, 256},
        {kMapSphere, {0, 1, 0}, 256, 320}, // elevation pi/4 against the full radius
        {kMapSphere, {0, 0, -1}, 384, 256},
    };
    for (const Case& c : cases) {
        Scene scene;
        set_scene_object(scene, {{c.vertex}, {}});
        compute_tex_coords(scene, c.mapping);
        EXPECT_EQ(tex_s(scene.tex_coords[0]), c.s) << c.mapping << " " << c.vertex.x;
        EXPECT_EQ(tex_t(scene.tex_coords[0]), c.t) << c.mapping << " " << c.vertex.x;
    }
}

TEST(TexCoords, FarVerticesAndNonNumbersAreSafe) {
    Scene scene;
    // The huge vertex has no expected value; the call just has to get through it. In the second,
    // the NaN in x turns s into 0 while t still comes from y = 0.
    set_scene_object(scene, {{{1e30f, -1e30f, 0}, {std::nanf(""), 0, 0}}, {}});
    compute_tex_coords(scene, kMapPlaneXY);
    EXPECT_EQ(tex_s(scene.tex_coords[1]), 0);
    EXPECT_EQ(tex_t(scene.tex_coords[1]), 256);
}

TEST(BumpMap, SmoothsFourTimesInPlaceAroundTheRing) {
    MapScene m;
    std::fill_n(m.scene.texture_image.data(), kMapEntries, 0u);
    // The peak sits on the last entry so that its height must spread across the seam to entries 0
    // and 511.
    m.scene.texture_image[262143] = 0x00FFFFFF; // height 255 at the last entry
    m.scene.texture_image[1000] = 0x00C8C8C8;   // height 200
    build_bump_map(m.scene, kBumpsTexture);
    // expected from four in-place passes over the 262,144-entry ring
    struct Entry {
        size_t index;
        int height;
    } expected[] = {{0, 17},   {1, 10},   {2, 4},    {511, 17},    {512, 13},    {999, 7},
                    {1000, 6}, {1001, 3}, {1512, 3}, {262142, 17}, {262143, 17}, {261631, 17}};
    // Smoothing in place reads neighbours already changed in the same pass, so the spread is
    // lopsided: 999 ends at 7 but 1001 at 3. A different visiting order or a second buffer would
    // change these numbers.
    for (const Entry& e : expected) EXPECT_EQ(m.scene.bump_map[e.index], e.height) << e.index;
}

TEST(BumpMap, ConstantMapStaysConstant) {
    MapScene m;
    fill_texture_white(m.scene);
    build_bump_map(m.scene, kBumpsTexture);
    // The step 4099 is 8 rows plus 3 columns, so the 64 samples fall in different columns. A
    // rounding loss in any pass would show as a height below 255.
    for (size_t i = 0; i < size_t(kMapEntries); i += 4099) EXPECT_EQ(m.scene.bump_map[i], 255) << i;
    EXPECT_EQ(m.scene.bump_map[kMapEntries - 1], 255);
}

TEST(BumpMap, RandomSourceDrawsOneValueForEveryEntry) {
    MapScene m;
    m.scene.rand_seed = 1234;
    Scene copy;
    copy.rand_seed = 1234;
    for (int i = 0; i < kMapEntries; ++i) rand_range(copy, 0, 255);
    build_bump_map(m.scene, kBumpsRandom);
    // Equal seeds show that as many draws were made as there are entries; the heights themselves
    // are not checked.
    EXPECT_EQ(m.scene.rand_seed, copy.rand_seed);
}

TEST(TextureShift, MovesWithoutWrapping) {
    MapScene m;
    fill_texture_xor(m.scene);
    // Recomputes the XOR pattern at the source position, giving the value before the shift without
    // keeping a copy of the image.
    auto old = [](int s, int t) { return uint32_t((s ^ t) & 255) * 0x010101u; };
    // a drag 3 pixels to the right: dx = previous - current = -3
    shift_texture(m.scene, -3, 0);
    for (int t : {0, 200}) {
        for (int s : {0, 1, 2}) EXPECT_EQ(m.texel(s, t), old(s, t)) << s;
        for (int s : {3, 100, 511}) EXPECT_EQ(m.texel(s, t), old(s - 3, t)) << s;
    }
    // The shift works on the image in place, so the pattern is filled again before the next case.
    fill_texture_xor(m.scene);
    shift_texture(m.scene, 2, 5); // up by 5 rows, left by 2 columns
    // Texel (s, t) takes old (s + dx, t + dy) while that lies inside the map; otherwise it keeps
    // what it had in that direction.
    EXPECT_EQ(m.texel(0, 0), old(2, 5));
    EXPECT_EQ(m.texel(509, 506), old(511, 511));
    EXPECT_EQ(m.texel(510, 0), old(510, 5)); // right columns keep the row-shifted texels
    EXPECT_EQ(m.texel(4, 508), old(6, 508)); // bottom rows keep their texels, shifted left
    fill_texture_xor(m.scene);
    shift_texture(m.scene, 0, -1); // down by one row
    EXPECT_EQ(m.texel(9, 0), old(9, 0));
    EXPECT_EQ(m.texel(9, 1), old(9, 0));
    // Row 511 must hold old row 510. Copying downwards in place from the top would smear row 0
    // over the whole map, so the rows have to be moved from the bottom up.
    EXPECT_EQ(m.texel(9, 511), old(9, 510));
    fill_texture_xor(m.scene);
    shift_texture(m.scene, 512, -600); // 512 or more copies nothing
    EXPECT_EQ(m.texel(77, 33), old(77, 33));
}
