#pragma once
// What render_worker calls for each integer, line and node mode: for each face
// (or edge, or vertex) the corner records the mode's filler takes, built and
// handed to it. Each reads the frame's raster_vertices (built with the mode's
// VertexSetup) and the scene's maps; the face modes walk the faces worker k
// must set up (for_each_band_face) and write only the given band of the
// target.

#include "pipeline/raster_stage.h"

// Mode 0 "Shadow + spot light": the object, Gouraud-shaded with the spot-light
// colours of the vertices, handed in the order third, second, first.
void draw_spot_light_faces(const RasterContext& context, int k, RasterBand band);

// Mode 2 "Gouraud Shading": each vertex's shade_map colour.
void draw_gouraud_faces(const RasterContext& context, int k, RasterBand band);

// Mode 1 "Flat Shading": each face in the shade_map colour of the mean of its
// three view normals' x and y, top byte 0xFF.
void draw_flat_faces(const RasterContext& context, int k, RasterBand band);

// Mode 3 "Spherical Environment Mapping" (env_map by sphere coordinates) and
// mode 5 "Texture Maping" (texture_image by tex_coords).
void draw_environment_faces(const RasterContext& context, int k, RasterBand band);
void draw_texture_faces(const RasterContext& context, int k, RasterBand band);

// Mode 4 "Bump Mapping" and mode 8 "Bump and Texture Mapping Pararell".
void draw_bump_faces(const RasterContext& context, int k, RasterBand band);
void draw_bump_texture_faces(const RasterContext& context, int k, RasterBand band);

// Mode 6 "Gouraud Shading and Texture Mapping" and mode 7 "Double Texture
// Mapping".
void draw_gouraud_texture_faces(const RasterContext& context, int k, RasterBand band);
void draw_double_texture_faces(const RasterContext& context, int k, RasterBand band);

// Mode 10 "Flat Shading with Float zBuffer": the band's rows, float depths.
void draw_flat_float_faces(const RasterContext& context, int k, RasterBand band);

// Modes 9, 11, 12 and 13 walk the edges whose rows meet band k, in edge
// order, and write only the band's rows: shaded lines, environment-textured
// lines, textured lines and plain green lines.
void draw_gouraud_edges(const RasterContext& context, int k, RasterBand band);
void draw_environment_edges(const RasterContext& context, int k, RasterBand band);
void draw_textured_edges(const RasterContext& context, int k, RasterBand band);
void draw_green_edges(const RasterContext& context, int k, RasterBand band);

// Mode 14 "Nodes of object": every vertex whose row lies in band k as one
// white pixel.
void draw_nodes(const RasterContext& context, int k, RasterBand band);
