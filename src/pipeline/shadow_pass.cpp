/*
 * Draws the background and the object's shadow of mode 0, band by band. prepare_object_shadow
 * sizes the point array, map_shadow_points fills it from the view vertices before they are placed
 * on the screen, and bin_shadow_faces sorts the faces by the rows of their shadows.
 * draw_shadow_band then marks the shadow in shadow_mask and lays the background through those
 * marks, copied from the image that prepare_shadow_background keeps or, failing that, filled as
 * two triangles. Without a large enough texture the band is cleared and the shadow drawn straight
 * onto it.
 */
#include "pipeline/shadow_pass.h"

#include <algorithm>
#include <cstddef>

#include "pipeline/view_clear.h"
#include "raster/background_fill.h"
#include "raster/shadow_fill.h"
#include "shading/shadow_projection.h"

namespace {

// The screen row of vertex v's shadow.
auto shadow_row(const Scene& scene) {
    return [points = scene.workspace.shadow_points.data()](uint32_t v) {
        return int(point_y(points[v]));
    };
}

bool background_ready(const Scene& scene) {
    return scene.texture_image.capacity() >= std::size_t(kMapEntries);
}

// Band k's shadow_mask rows cleared, then draw(a, b, c) with the shadow points
// of every face whose shadow's rows meet the band, in face order.
template <typename Draw>
void for_each_shadow_face(const RasterContext& context, int k, RasterBand band, Draw&& draw) {
    const Scene& scene = context.scene;
    const std::size_t width = std::size_t(context.target.width);
    // Marks left from an earlier frame would darken this one. Each band clears its own rows only,
    // so bands can run side by side.
    std::fill(context.shadow_mask + std::size_t(band.top) * width,
              context.shadow_mask + std::size_t(band.bottom) * width, uint8_t(0));
    const PackedPoint* points = scene.workspace.shadow_points.data();
    const Face* faces = scene.faces.data();
    for_each_band_item(context, scene.workspace.shadow_band_faces, k, scene.face_count,
                       face_rows(scene, shadow_row(scene)), [&](uint32_t i) {
                           // face_rows gives no rows to a face with an index outside the vertices,
                           // so such a face never gets here and the three lookups stay within the
                           // mapped points.
                           const Face& f = faces[i];
                           draw(points[f.a], points[f.b], points[f.c]);
                       });
}

// The background's two triangles over the rows of `band`.
void fill_shadow_background(const Scene& scene, RasterBand band, const RasterTarget& target,
                            const uint8_t* marks) {
    // The corners lie at 1 and at w or h, one past the last pixel, and both triangles share the
    // diagonal from top right to bottom left. The first texture coordinate grows down the view,
    // the second across it.
    const int16_t w = int16_t(target.width), h = int16_t(target.height);
    const int16_t z = kBackgroundDepth;
    const TextureCorner top_left = {pack_point(1, 1), z, pack_tex_coord(1, 1)};
    const TextureCorner top_right = {pack_point(w, 1), z, pack_tex_coord(1, 511)};
    const TextureCorner bottom_left = {pack_point(1, h), z, pack_tex_coord(511, 1)};
    const TextureCorner bottom_right = {pack_point(w, h), z, pack_tex_coord(511, 511)};
    const uint32_t* texture = scene.texture_image.data();
    fill_background_triangle(top_left, top_right, bottom_left, band, texture, marks, target);
    fill_background_triangle(top_right, bottom_right, bottom_left, band, texture, marks, target);
}

// The kept image holds this frame's background for `target`.
bool background_image_fits(const Scene& scene, const RasterTarget& target) {
    const BackgroundImage& image = scene.workspace.background;
    // The version is compared as well as the address, since texels can change in place while the
    // pointer stays the same.
    return image.ready && image.width == target.width && image.height == target.height &&
           image.texture == scene.texture_image.data() &&
           image.texture_version == scene.texture_version;
}

} // namespace

void draw_shadow_background(const Scene& scene, RasterBand band, const RasterTarget& target,
                            const uint8_t* marks) {
    if (!background_ready(scene)) return;
    if (background_image_fits(scene, target)) {
        const BackgroundImage& image = scene.workspace.background;
        // The background starts at row 1, so a band that begins at row 0 skips that row here.
        copy_background_rows(std::max<int>(band.top, 1), band.bottom, image.pixels.data(),
                             image.depth, marks, target);
        return;
    }
    fill_shadow_background(scene, band, target, marks);
}

// Fills the image without marks, so that it holds no shadow and serves later frames whatever the
// object does; the shadow enters when the rows are copied. It writes the depths of the whole
// target, so it must finish before any band is drawn.
void prepare_shadow_background(Scene& scene, const RasterTarget& target) {
    if (!background_ready(scene) || background_image_fits(scene, target)) return;
    BackgroundImage& image = scene.workspace.background;
    // Dropped first, because the returns below may leave the pixels missing or half renewed.
    image.ready = false;
    const int width = target.width, height = target.height;
    if (width < 2 || height < 2) return; // no background to keep
    const size_t pixels = size_t(width) * size_t(height);
    if (image.pixels.capacity() < pixels && !image.pixels.allocate(pixels * sizeof(uint32_t)))
        return; // each band draws its background itself
    // the view's depths serve the drawing: every band writes or clears its
    // rows' depths before anything reads them
    fill_shadow_background(scene, {0, int16_t(height), 0, int16_t(width)},
                           {image.pixels.data(), target.depth, width, height}, nullptr);
    // Pixel (1, 1) is the first one the background covers. The image keeps one depth for all its
    // pixels, so if any other covered pixel differs, it stays not ready and the bands fill the
    // triangles themselves.
    const int32_t depth = target.depth[width + 1];
    for (int y = 1; y < height; ++y)
        for (int x = 1; x < width; ++x)
            if (target.depth[size_t(y) * size_t(width) + size_t(x)] != depth) return;
    image.width = width;
    image.height = height;
    image.texture = scene.texture_image.data();
    image.texture_version = scene.texture_version;
    image.depth = depth;
    image.ready = true;
}

// Must succeed before map_shadow_points, which writes without checking the size. On false,
// render_frame neither maps the points nor asks the raster stage for a shadow.
bool prepare_object_shadow(Scene& scene) {
    const std::size_t pixels = std::size_t(scene.render_width) * std::size_t(scene.render_height);
    if (scene.shadow_mask.capacity() < pixels || scene.face_count <= 0) return false;
    return reserve_or_report(scene, scene.workspace.shadow_points, std::size_t(scene.vertex_count));
}

// Writes only the entries of its range, so workers with separate ranges need no lock. A range of
// 10 vertices takes two groups of four, then two single ones.
void map_shadow_points(Scene& scene, IndexRange range) {
    PackedPoint* points = scene.workspace.shadow_points.data();
    const Vec3* view = scene.view_vertices.data();
    int v = range.begin;
    for (; v + 4 <= range.end; v += 4)
        shadow_points4(&view[v], scene.spot_light_position, scene.shadow_light_direction,
                       scene.view_center, &points[v]);
    for (; v < range.end; ++v)
        points[v] = shadow_point(view[v], scene.spot_light_position, scene.shadow_light_direction,
                                 scene.view_center);
}

// The shadow has bins of its own, because a face's shadow can fall on other rows than the face
// itself.
void bin_shadow_faces(Scene& scene, int binners, int bands, int j) {
    bin_faces_by_rows(scene, scene.workspace.shadow_band_faces, binners, bands, j,
                      shadow_row(scene));
}

void draw_object_shadow(const RasterContext& context, int k, RasterBand band) {
    for_each_shadow_face(context, k, band, [&](PackedPoint a, PackedPoint b, PackedPoint c) {
        draw_shadow_triangle_in_rows(a, b, c, band.top, band.bottom, context.target,
                                     context.shadow_mask);
    });
}

void draw_shadow_band(const RasterContext& context, int k, RasterBand band) {
    const RasterTarget& target = context.target;
    uint8_t* mask = context.shadow_mask;
    // With no background to carry the marks, the shadow is drawn directly onto the cleared pixels,
    // so the clear has to come first.
    if (!background_ready(context.scene)) {
        clear_view_part(target, band, context.clear, context.mode);
        if (mask) draw_object_shadow(context, k, band);
        return;
    }
    // the background covers rows 1 .. H - 1 and columns 1 .. W - 1 whole and
    // writes their depths: only row 0 and column 0 are left to clear, and,
    // as the background's texels take their shadow from the marks, only
    // column 0 to darken
    const int first = std::max<int>(band.top, 1);
    // In a view of 100 rows, band 0 to 25 clears row 0 whole and then column 0 of rows 1 to 24;
    // band 25 to 50 clears just column 0 of its rows.
    if (band.top == 0)
        clear_view_part(target, {0, 1, 0, int16_t(target.width)}, context.clear, context.mode);
    // Fails for a band made of row 0 alone, which has no background rows.
    if (first < band.bottom)
        clear_view_part(target, {int16_t(first), band.bottom, 0, 1}, context.clear, context.mode);
    if (mask) {
        // All the band's marks must be in place before the background is drawn, as it reads them
        // pixel by pixel.
        for_each_shadow_face(context, k, band, [&](PackedPoint a, PackedPoint b, PackedPoint c) {
            mark_shadow_triangle_in_rows(a, b, c, band.top, band.bottom, target, mask);
        });
    }
    draw_shadow_background(context.scene, band, target, mask);
    if (mask)
        for (int y = first; y < band.bottom; ++y) darken_marked_pixels(y, 0, 1, target, mask);
}
