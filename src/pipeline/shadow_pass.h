#pragma once
// What the shadow mode draws in each row band before its object: the textured
// background and the object's shadow, from shadow points mapped in the
// frame's transform pass.

#include "core/raster_types.h"
#include "core/scene.h"
#include "pipeline/raster_stage.h"

// Screen depth of the background at every corner (24.8 in the depth_buffer:
// 1,408,000), behind every object pixel.
inline constexpr int16_t kBackgroundDepth = 5500;

// The rows of `band` of two texture_image triangles over the whole view at
// depth 5500: corners (1, 1), (W, 1), (1, H) with (s, t) = (1, 1), (1, 511),
// (511, 1), and (W, 1), (W, H), (1, H) with (1, 511), (511, 511), (511, 1).
// They cover rows 1 .. H - 1 and columns 1 .. W - 1, each pixel once, and are
// drawn with no depth test (fill_background_triangle): the stored depths of
// those pixels must lie behind them, as a cleared depth_buffer's do. Texels
// whose byte of `marks` (null for none) is set are darkened by the shadow.
// The texture's rows run across the screen. Nothing without the texture
// image.
// Where prepare_shadow_background kept the background for this target, its
// rows are copied from that image.
void draw_shadow_background(const Scene& scene, RasterBand band, const RasterTarget& target,
                            const uint8_t* marks = nullptr);

// Keeps the background of a target of this size drawn over the whole view
// (workspace.background), unless it holds the current texture_image's
// already: then each band copies it (copy_background_rows) instead of
// drawing its texels. The target's depths are used while it is drawn. Without
// the memory for it, the bands draw the background themselves. Every change
// to texture_image must count in texture_version.
void prepare_shadow_background(Scene& scene, const RasterTarget& target);

// True when the frame draws the object's shadow: the object has faces, the
// shadow_mask was had, and shadow_points holds a point for every vertex (grown
// here; "Memory fail." and a frame without its shadow when it cannot be).
bool prepare_object_shadow(Scene& scene);

// The shadow points of the vertices in `range`, from view_vertices before
// view_center is added: a vertex's shadow depends on the vertex alone.
void map_shadow_points(Scene& scene, IndexRange range);

// bin_faces_by_rows into shadow_band_faces by the rows of the faces' shadows.
void bin_shadow_faces(Scene& scene, int binners, int bands, int j);

// Band k's rows darkened under every face mapped onto the shadow plane, in
// face order, its shadow_mask rows cleared first: the mask darkens a pixel
// once, so the result does not depend on the bands.
void draw_object_shadow(const RasterContext& context, int k, RasterBand band);

// Everything of band k the shadow mode draws before its object: the band
// cleared as context.clear says, the background and, with
// context.shadow_mask, the object's shadow, the same pixels and depths as
// clear_view_part, draw_shadow_background and draw_object_shadow in turn.
// With the texture image, the band's shadow_mask rows are marked first and
// the background reads them, and of the band's clear only row 0 and column 0
// are left, which the background does not cover.
void draw_shadow_band(const RasterContext& context, int k, RasterBand band);
