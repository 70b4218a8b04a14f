#pragma once
// Displacement: the texture's brightness pushes vertices out along their
// normals.

#include <cstdint>

#include "core/scene.h"

struct DisplacementSettings {
    int32_t displacement_factor; // the brightness divisor: 5800 at first, then "dsp factor"'s
    uint32_t tex_area_colour;    // texels of this colour are left alone ("set t. col")
    bool facing_only;            // "t&d wh|pos" on "posi": only vertices whose view normal z
                                 // has its sign bit set move
};

// Moves each vertex v by (blue + green + red) / displacement_factor (in f32)
// along vertex_normals[v], where the colours are those of the TextureImage
// texel at tex_coords[v], each coordinate limited to 0 .. 511 so that the
// faces of the unit box (coordinate 512) read the map's last column or row. A
// texel equal to tex_area_colour keeps its vertex, and so does, with
// facing_only, a vertex whose view_normals z has its sign bit clear. Reads
// vertex_normals, view_normals (as the last frame left them), tex_coords and
// TextureImage; changes only vertices, in place. The caller prepares the object
// again without the edge list. Shows "Making displacement .." and blanks the
// strip when done. Does nothing to an object whose arrays do not hold
// vertex_count entries.
void displace_object(Scene& scene, const DisplacementSettings& settings);
