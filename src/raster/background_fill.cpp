#include "raster/background_fill.h"

#include <cstddef>
#include <cstring>

#include "core/contract.h"
#include "raster/map_index.h"
#include "raster/shadow_fill.h"
#include "raster/texture_walk.h"

namespace {

// The texel, darkened where the pixel's mark is set.
uint32_t background_pixel(uint32_t texel, uint8_t mark) {
    return mark != 0 ? subtract_bytes_saturate(texel, kShadowDarkening) : texel;
}

// Pixel by pixel from run.x to run.end; `marks` is the run's row of marks or
// null.
[[gnu::always_inline]] inline void draw_background_pixels(TextureRun run, const uint32_t* map,
                                                          const uint8_t* marks) {
    for (int x = run.x; x < run.end; ++x) {
        const uint32_t texel = map[map_index(run.s, run.t)];
        run.frame[x] = marks ? background_pixel(texel, marks[x]) : texel;
        run.stored[x] = run.depth;
        run.s = add_wrapping(run.s, run.s_step);
        run.t = add_wrapping(run.t, run.t_step);
        run.depth = add_wrapping(run.depth, run.depth_step);
    }
}

// Four pixels from x of a row's frame and stored depths: their texels,
// darkened in the lanes whose marks (the row's, null for none) are set, and
// their depths.
void store_background4(uint32_t* frame, int32_t* stored, int x, I32x4 texels, I32x4 depth,
                       const uint8_t* marks) {
    if (marks) {
        uint32_t four_marks;
        std::memcpy(&four_marks, marks + x, 4);
        const I32x4 darkening =
            select4(zero_byte_lanes4(four_marks), splat4(0), splat4(int32_t(kShadowDarkening)));
        texels = subtract_bytes_saturate4(texels, darkening);
    }
    store4(frame + x, texels);
    store4(stored + x, depth);
}

// Four pixels a group, then the last one to three one by one.
void draw_background_groups(TextureRun run, const uint32_t* map, const uint8_t* marks) {
    TextureLanes4 lanes = texture_lanes4(run);
    int x = run.x;
    for (; run.end - x >= 4; x += 4) {
        store_background4(run.frame, run.stored, x, gather4(map, map_index4(lanes.s, lanes.t)),
                          lanes.depth, marks);
        lanes.next();
    }
    advance_run(run, x);
    draw_background_pixels(run, map, marks);
}

// Pixels x .. end - 1 of a copied row one by one.
[[gnu::always_inline]] inline void copy_background_pixels(int x, int end, const uint32_t* image,
                                                          int32_t depth, const uint8_t* marks,
                                                          uint32_t* frame, int32_t* stored) {
    for (; x < end; ++x) {
        frame[x] = marks ? background_pixel(image[x], marks[x]) : image[x];
        stored[x] = depth;
    }
}

// One copied row from column 1, four pixels a group.
void copy_background_row(int width, const uint32_t* image, int32_t depth, const uint8_t* marks,
                         uint32_t* frame, int32_t* stored) {
    int x = 1;
    for (; width - x >= 4; x += 4)
        store_background4(frame, stored, x, load4(image + x), splat4(depth), marks);
    copy_background_pixels(x, width, image, depth, marks, frame, stored);
}

#if !defined(LUMENORA_SCALAR)
// The largest t step a pixel (24.8) with which eight lanes from t >= 0 span at
// most four map rows: 255 + 7 x 109 < 4 x 256.
constexpr int32_t kColumnStepMax = 109;

// True when every group of eight of the run lies in one map column (s does
// not step) and in at most four rows from its first lane's, t stepping
// forward by kColumnStepMax at most from t >= 0, with no wrap over the run:
// the background's rows, which run down the texture's columns.
bool runs_down_a_column(const TextureRun& run) {
    return run.s_step == 0 && run.t_step >= 0 && run.t_step <= kColumnStepMax && run.t >= 0 &&
           run.t <= (1 << 30);
}

// gather8(map, map_index8(s, t)) for lanes of one s whose rows t >> 8 lie
// within four of lane 0's: those four texels read once and handed to the lanes
// by one permute.
LUMENORA_WIDE inline I32x8 column_texels8(const uint32_t* map, uint32_t column, I32x8 t) {
    const I32x8 rows = shift_right8(t, 8);
    const uint32_t first = uint32_t(_mm256_cvtsi256_si32(rows.v));
    auto texel = [&](uint32_t k) {
        return int32_t(map[((first + k) * 512u + column) & kMapIndexMask]);
    };
    const __m128i four = _mm_setr_epi32(texel(0), texel(1), texel(2), texel(3));
    const I32x8 pick = rows - splat8(int32_t(first));
    return {_mm256_permutevar8x32_epi32(_mm256_castsi128_si256(four), pick.v)};
}

// store_background4 with eight pixels.
LUMENORA_WIDE inline void store_background8(uint32_t* frame, int32_t* stored, int x, I32x8 texels,
                                            I32x8 depth, const uint8_t* marks) {
    if (marks) {
        uint64_t eight_marks;
        std::memcpy(&eight_marks, marks + x, 8);
        const I32x8 darkening =
            select8(zero_byte_lanes8(eight_marks), splat8(0), splat8(int32_t(kShadowDarkening)));
        texels = subtract_bytes_saturate8(texels, darkening);
    }
    store8(frame + x, texels);
    store8(stored + x, depth);
}

// copy_background_row with eight pixels a group, then one of four where four
// or more are left.
LUMENORA_WIDE void copy_background_row_wide(int width, const uint32_t* image, int32_t depth,
                                            const uint8_t* marks, uint32_t* frame,
                                            int32_t* stored) {
    int x = 1;
    for (; width - x >= 8; x += 8)
        store_background8(frame, stored, x, load8(image + x), splat8(depth), marks);
    if (width - x >= 4) {
        store_background4(frame, stored, x, load4(image + x), splat4(depth), marks);
        x += 4;
    }
    copy_background_pixels(x, width, image, depth, marks, frame, stored);
}

// Eight pixels a group, then one group of four where four or more pixels are
// left, and the last one to three pixels one by one. A run down one map
// column reads four texels a group (column_texels8).
LUMENORA_WIDE void draw_background_groups_wide(TextureRun run, const uint32_t* map,
                                               const uint8_t* marks) {
    TextureLanes8 lanes = texture_lanes8(run);
    const bool down_a_column = runs_down_a_column(run);
    const uint32_t column = uint32_t(run.s >> 8);
    int x = run.x;
    for (; run.end - x >= 8; x += 8) {
        store_background8(run.frame, run.stored, x,
                          down_a_column ? column_texels8(map, column, lanes.t)
                                        : gather8(map, map_index8(lanes.s, lanes.t)),
                          lanes.depth, marks);
        lanes.next();
    }
    if (run.end - x >= 4) {
        const I32x4 texels = gather4(map, map_index4(low_half(lanes.s), low_half(lanes.t)));
        store_background4(run.frame, run.stored, x, texels, low_half(lanes.depth), marks);
        x += 4;
    }
    advance_run(run, x);
    draw_background_pixels(run, map, marks);
}
#endif

// One row between two edge points in either order.
[[gnu::always_inline]] inline void draw_background_row(int y, TextureSpanEnd first,
                                                       TextureSpanEnd second, const uint32_t* map,
                                                       const uint8_t* marks, RasterBand band,
                                                       const RasterTarget& target,
                                                       [[maybe_unused]] bool wide) {
    TextureRun run;
    if (!set_up_texture_run(y, first, second, band, target, run)) return;
    const uint8_t* row_marks = marks ? marks + std::ptrdiff_t(y) * target.width : nullptr;
#if !defined(LUMENORA_SCALAR)
    if (wide) return draw_background_groups_wide(run, map, row_marks);
#endif
    draw_background_groups(run, map, row_marks);
}

} // namespace

void fill_background_span(int y, TextureSpanEnd first, TextureSpanEnd second, const uint32_t* map,
                          const uint8_t* marks, RasterBand band, RasterTarget target, bool wide) {
    LUMENORA_ASSERT(!wide || cpu_has_wide_lanes(), "eight lanes only where the processor has them");
    draw_background_row(y, first, second, map, marks, band, target, wide);
}

void fill_background_span_scalar(int y, TextureSpanEnd first, TextureSpanEnd second,
                                 const uint32_t* map, const uint8_t* marks, RasterBand band,
                                 RasterTarget target) {
    TextureRun run;
    if (!set_up_texture_run(y, first, second, band, target, run)) return;
    draw_background_pixels(run, map, marks ? marks + std::ptrdiff_t(y) * target.width : nullptr);
}

void fill_background_triangle(TextureCorner a, TextureCorner b, TextureCorner c, RasterBand band,
                              const uint32_t* map, const uint8_t* marks, RasterTarget target) {
    const bool wide = cpu_has_wide_lanes();
    walk_texture_triangle(a, b, c, band, target,
                          [&](int y, const TextureSpanEnd& first, const TextureSpanEnd& second) {
                              draw_background_row(y, first, second, map, marks, band, target, wide);
                          });
}

void copy_background_rows(int first, int last, const uint32_t* image, int32_t depth,
                          const uint8_t* marks, const RasterTarget& target) {
    LUMENORA_ASSERT(0 <= first && first <= last && last <= target.height,
                    "the copied rows lie in the view");
    [[maybe_unused]] const bool wide = cpu_has_wide_lanes();
    const size_t width = size_t(target.width);
    for (int y = first; y < last; ++y) {
        const size_t row = size_t(y) * width;
        const uint8_t* row_marks = marks ? marks + row : nullptr;
#if !defined(LUMENORA_SCALAR)
        if (wide) {
            copy_background_row_wide(target.width, image + row, depth, row_marks,
                                     target.frame + row, target.depth + row);
            continue;
        }
#endif
        copy_background_row(target.width, image + row, depth, row_marks, target.frame + row,
                            target.depth + row);
    }
}
