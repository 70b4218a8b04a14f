/*
 * Connects the raster stage to the triangle, line and node fillers. render_worker calls one draw
 * function for a band, with k the band's number; for_each_face or for_each_edge walks what meets
 * the band, small builders turn raster vertices into the filler's corner records, and the filler
 * writes the pixels. build_raster_vertices must have run with the mode's VertexSetup first, since
 * the builders read fields that only some setups fill. Bands are drawn at the same time on the
 * pool, without locks, because the scene's arrays are only read here and each call passes its
 * filler its own rows.
 */
#include "pipeline/mode_draw.h"

#include <cstddef>

#include "core/simd.h"
#include "raster/bump_fill.h"
#include "raster/double_texture_fill.h"
#include "raster/draw_primitives.h"
#include "raster/flat_fill.h"
#include "raster/gouraud_triangle.h"
#include "raster/node_plot.h"
#include "raster/shaded_line.h"
#include "raster/shaded_texture_fill.h"
#include "raster/texture_triangle.h"
#include "raster/textured_line.h"
#include "shading/shade_lookup.h"

namespace {

constexpr uint32_t kGreen = 0x0000FF00;

// The raster vertices of one face's three corners, and their indices.
struct FaceCorners {
    // These point into workspace.raster_vertices, so they hold only while that array is neither
    // moved nor rebuilt.
    const RasterVertex *a, *b, *c;
    uint32_t ia, ib, ic; // vertex indices
};

// Calls draw(corners) for every face worker k must set up, in face order.
template <typename Draw> void for_each_face(const RasterContext& context, int k, Draw draw) {
    const RasterVertex* vertices = context.scene.workspace.raster_vertices.data();
    // A face that crosses a band border comes up in each band it meets: with 100 rows in 4 bands,
    // band 1 is rows 25 to 49, and a face on rows 20 to 30 is set up for bands 0 and 1, each
    // filling its own part.
    for_each_band_face(context, k, [&](const Face& face) {
        draw(FaceCorners{&vertices[face.a], &vertices[face.b], &vertices[face.c], face.a, face.b,
                         face.c});
    });
}

// Calls draw(first, second, ia, ib) with the raster vertices and indices of
// every edge whose rows meet band k, in edge order.
template <typename Draw> void for_each_edge(const RasterContext& context, int k, Draw draw) {
    const Scene& scene = context.scene;
    const RasterVertex* vertices = scene.workspace.raster_vertices.data();
    const Edge* edges = scene.edges.data();
    // In the line modes bin_mode_items puts edge numbers into band_faces; the count and row rule
    // here must match those it binned with, or an edge could go missing from a band it crosses.
    for_each_band_item(context, scene.workspace.band_faces, k, line_edge_count(scene),
                       edge_rows(scene), [&](uint32_t e) {
                           const Edge& edge = edges[e];
                           draw(vertices[edge.a], vertices[edge.b], edge.a, edge.b);
                       });
}

// The maps exist and tex_coords holds an entry for every vertex.
bool has_tex_coords(const Scene& scene) {
    return scene_has_maps(scene) && scene.tex_coords.capacity() >= size_t(scene.vertex_count);
}

const TexCoord* tex_coords(const Scene& scene) {
    return scene.tex_coords.data();
}

BumpMaps bump_maps(const Scene& scene) {
    return {scene.bump_map.data(), scene.bump_slopes.data(), scene.env_map.data(),
            scene.texture_image.data(), scene.env_columns.data()};
}

// The upper bounds are exclusive: in a view 640 wide, x = 639 is inside and x = 640 is not.
bool inside_view(const RasterVertex& v, const RasterTarget& target) {
    const int x = point_x(v.point), y = point_y(v.point);
    return x >= 0 && x < target.width && y >= 0 && y < target.height;
}

// The shade_map colour of the mean of the three normals, top byte 0xFF.
[[gnu::always_inline]] inline uint32_t flat_colour(const Scene& scene, const FaceCorners& f) {
    const Vec3* n = scene.view_normals.data();
    // The mean is not brought back to unit length, so normals that point apart land nearer the
    // map's middle. x parts of 0.2, 0.4 and 0.6 give 0.4, which is map column 0.4 x 255 + 255 =
    // 357. z can stay 0, as the place in the map comes from x and y.
    const Vec3 mean = {(n[f.ia].x + n[f.ib].x + n[f.ic].x) / 3.0f,
                       (n[f.ia].y + n[f.ib].y + n[f.ic].y) / 3.0f, 0.0f};
    return shade_lookup(scene.shade_map.data(), mean) | 0xFF000000u;
}

// The corner records the fillers take, from a face corner's raster vertex.
GouraudCorner gouraud_corner(const RasterVertex& v) {
    // The colours are set by the kSpotLight and kShadeColours setups; after the others they are 0.
    return {v.point, v.colour_depth};
}
ScreenVertex screen_corner(const RasterVertex& v) {
    return {v.point, v.colour_depth.depth};
}
TextureCorner texture_corner(const RasterVertex& v, TexCoord tex) {
    return {v.point, v.colour_depth.depth, tex};
}
// env is filled by the kSphereCoords setup alone, which modes 4, 7 and 8 use.
MappedCorner mapped_corner(const RasterVertex& v, TexCoord tex) {
    return {.point = v.point, .depth = v.colour_depth.depth, .tex = tex, .env = v.sphere};
}

// The colours go as floats in the pixel's byte order, blue in the lowest lane; the vertex's depth
// is not passed on.
ShadedLineEnd shaded_line_end(const RasterVertex& v) {
    const GouraudVertex& c = v.colour_depth;
    return {point_x(v.point), point_y(v.point),
            set4(float(c.blue), float(c.green), float(c.red), 1.0f)};
}

TexturedLineEnd line_end(const RasterVertex& v, TexCoord coord) {
    return {point_x(v.point), point_y(v.point), v.colour_depth.depth, tex_s(coord), tex_t(coord)};
}

} // namespace

// render_worker does not clear the band in this mode, so draw_shadow_band has to lay the
// background before these faces are drawn.
void draw_spot_light_faces(const RasterContext& context, int k, RasterBand band) {
    for_each_face(context, k, [&](const FaceCorners& f) {
        fill_gouraud_triangle(gouraud_corner(*f.c), gouraud_corner(*f.b), gouraud_corner(*f.a),
                              band, context.target);
    });
}

// No map is read here, so none is checked: the colours already lie in the raster vertices, and
// without a shade_map raster_vertex leaves them 0, which gives black faces.
void draw_gouraud_faces(const RasterContext& context, int k, RasterBand band) {
    for_each_face(context, k, [&](const FaceCorners& f) {
        fill_gouraud_triangle(gouraud_corner(*f.a), gouraud_corner(*f.b), gouraud_corner(*f.c),
                              band, context.target);
    });
}

// The kPointsOnly setup leaves no colour in the raster vertices, so it is looked up here, again
// for every band the face meets.
void draw_flat_faces(const RasterContext& context, int k, RasterBand band) {
    if (!scene_has_maps(context.scene)) return;
    for_each_face(context, k, [&](const FaceCorners& f) {
        fill_flat_triangle(screen_corner(*f.a), screen_corner(*f.b), screen_corner(*f.c),
                           flat_colour(context.scene, f), band, context.target);
    });
}

// Sphere coordinates stand in for texture coordinates: a normal whose x and y are 0 gives column
// and row 255, the middle of the map.
void draw_environment_faces(const RasterContext& context, int k, RasterBand band) {
    if (!scene_has_maps(context.scene)) return;
    const uint32_t* env = context.scene.env_map.data();
    for_each_face(context, k, [&](const FaceCorners& f) {
        fill_texture_triangle(texture_corner(*f.a, f.a->sphere), texture_corner(*f.b, f.b->sphere),
                              texture_corner(*f.c, f.c->sphere), band, env, context.target);
    });
}

void draw_texture_faces(const RasterContext& context, int k, RasterBand band) {
    if (!has_tex_coords(context.scene)) return;
    const uint32_t* texture = context.scene.texture_image.data();
    const TexCoord* tex = tex_coords(context.scene);
    for_each_face(context, k, [&](const FaceCorners& f) {
        fill_texture_triangle(texture_corner(*f.a, tex[f.ia]), texture_corner(*f.b, tex[f.ib]),
                              texture_corner(*f.c, tex[f.ic]), band, texture, context.target);
    });
}

void draw_bump_faces(const RasterContext& context, int k, RasterBand band) {
    if (!has_tex_coords(context.scene)) return;
    const BumpMaps maps = bump_maps(context.scene);
    const TexCoord* tex = tex_coords(context.scene);
    for_each_face(context, k, [&](const FaceCorners& f) {
        fill_bump_triangle(mapped_corner(*f.a, tex[f.ia]), mapped_corner(*f.b, tex[f.ib]),
                           mapped_corner(*f.c, tex[f.ic]), band, maps, context.target);
    });
}

void draw_bump_texture_faces(const RasterContext& context, int k, RasterBand band) {
    if (!has_tex_coords(context.scene)) return;
    const BumpMaps maps = bump_maps(context.scene);
    const TexCoord* tex = tex_coords(context.scene);
    // the texture coordinates address the bump_map and, handed a second time,
    // the texture_image
    auto corner = [&](const RasterVertex& v, uint32_t i) {
        return BumpTextureCorner{.mapped = mapped_corner(v, tex[i]), .texture = tex[i]};
    };
    for_each_face(context, k, [&](const FaceCorners& f) {
        fill_bump_texture_triangle(corner(*f.a, f.ia), corner(*f.b, f.ib), corner(*f.c, f.ic), band,
                                   maps, context.target);
    });
}

void draw_gouraud_texture_faces(const RasterContext& context, int k, RasterBand band) {
    if (!has_tex_coords(context.scene)) return;
    const uint32_t* texture = context.scene.texture_image.data();
    const TexCoord* tex = tex_coords(context.scene);
    auto corner = [&](const RasterVertex& v, uint32_t i) {
        return ShadedTextureCorner{v.point, v.colour_depth, tex[i]};
    };
    for_each_face(context, k, [&](const FaceCorners& f) {
        fill_gouraud_texture_triangle(corner(*f.a, f.ia), corner(*f.b, f.ib), corner(*f.c, f.ic),
                                      band, texture, context.target);
    });
}

void draw_double_texture_faces(const RasterContext& context, int k, RasterBand band) {
    if (!has_tex_coords(context.scene)) return;
    const uint32_t* env = context.scene.env_map.data();
    const uint32_t* texture = context.scene.texture_image.data();
    const TexCoord* tex = tex_coords(context.scene);
    for_each_face(context, k, [&](const FaceCorners& f) {
        fill_double_texture_triangle(mapped_corner(*f.a, tex[f.ia]), mapped_corner(*f.b, tex[f.ib]),
                                     mapped_corner(*f.c, tex[f.ic]), band, env, texture,
                                     context.target);
    });
}

// Depth comes from the view vertex because the raster vertex holds it rounded to a whole number:
// 10.3 and 10.4 would both be 10 there, and the two faces would tie.
void draw_flat_float_faces(const RasterContext& context, int k, RasterBand band) {
    if (!scene_has_maps(context.scene)) return;
    const Vec3* view = context.scene.view_vertices.data();
    for_each_face(context, k, [&](const FaceCorners& f) {
        fill_flat_triangle_float({f.a->point, view[f.ia].z}, {f.b->point, view[f.ib].z},
                                 {f.c->point, view[f.ic].z}, flat_colour(context.scene, f), band,
                                 context.target);
    });
}

void draw_gouraud_edges(const RasterContext& context, int k, RasterBand band) {
    for_each_edge(
        context, k, [&](const RasterVertex& a, const RasterVertex& b, uint32_t, uint32_t) {
            // The test is against the whole view, not the band: a line with an end outside is
            // dropped entirely, while one inside is drawn piece by piece by the bands it crosses.
            if (!inside_view(a, context.target) || !inside_view(b, context.target)) return;
            draw_gouraud_line(shaded_line_end(a), shaded_line_end(b), band, context.target);
        });
}

void draw_environment_edges(const RasterContext& context, int k, RasterBand band) {
    if (!scene_has_maps(context.scene)) return;
    const uint32_t* env = context.scene.env_map.data();
    for_each_edge(context, k,
                  [&](const RasterVertex& a, const RasterVertex& b, uint32_t, uint32_t) {
                      draw_textured_line(line_end(a, a.sphere), line_end(b, b.sphere), env, band,
                                         context.target);
                  });
}

void draw_textured_edges(const RasterContext& context, int k, RasterBand band) {
    if (!has_tex_coords(context.scene)) return;
    const uint32_t* texture = context.scene.texture_image.data();
    const TexCoord* tex = tex_coords(context.scene);
    for_each_edge(context, k,
                  [&](const RasterVertex& a, const RasterVertex& b, uint32_t ia, uint32_t ib) {
                      draw_textured_line(line_end(a, tex[ia]), line_end(b, tex[ib]), texture, band,
                                         context.target);
                  });
}

void draw_green_edges(const RasterContext& context, int k, RasterBand band) {
    // Bitmap32 gets the frame without the depth buffer, so these lines are neither hidden by depth
    // nor recorded in it.
    const Bitmap32 frame = {context.target.frame, context.target.width};
    for_each_edge(context, k,
                  [&](const RasterVertex& a, const RasterVertex& b, uint32_t, uint32_t) {
                      if (!inside_view(a, context.target) || !inside_view(b, context.target))
                          return;
                      draw_line_rows(frame, point_x(a.point), point_y(a.point), point_x(b.point),
                                     point_y(b.point), kGreen, band.top, band.bottom);
                  });
}

void draw_nodes(const RasterContext& context, int k, RasterBand band) {
    // The kNone setup builds no raster vertices in this mode, so the points come straight from
    // view_vertices.
    const Vec3* view = context.scene.view_vertices.data();
    // band_faces holds vertex numbers here, binned with the same count and node_rows.
    for_each_band_item(context, context.scene.workspace.band_faces, k, context.scene.vertex_count,
                       node_rows(context.scene),
                       [&](uint32_t v) { plot_node(view[v], band, context.target); });
}
