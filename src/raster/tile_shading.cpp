/*
 * Copies three lights into several layouts ahead of drawing, so that kernels can take one pixel
 * against all lights, or four or eight pixels against one light, without rearranging lanes.
 */
#include "raster/tile_shading.h"

#include <algorithm>

TileLights prepare_tile_lights(const PhongLight lights[3]) {
    TileLights out;
    const float* d0 = lights[0].direction.v;
    const float* d1 = lights[1].direction.v;
    const float* d2 = lights[2].direction.v;
    // Transposed so one dot3_rows call gives all three lights' dot products; the zeros keep lane 3
    // at 0 for a finite normal.
    out.dir_x = set4(d0[0], d1[0], d2[0], 0.0f);
    out.dir_y = set4(d0[1], d1[1], d2[1], 0.0f);
    out.dir_z = set4(d0[2], d1[2], d2[2], 0.0f);
    for (int i = 0; i < 3; ++i) {
        out.diffuse[i] = load4(lights[i].diffuse.v);
        out.ambient[i] = load4(lights[i].ambient.v);
        out.specular[i] = load4(lights[i].specular.v);
        // A reference, so the fills below land in out itself.
        TileLights::Splats8& wide = out.splats8[i];
        for (int c = 0; c < 3; ++c) std::fill_n(wide.direction[c], 8, lights[i].direction.v[c]);
        // Index c matches lane c of the vectors loaded above.
        for (int c = 0; c < 4; ++c) {
            std::fill_n(wide.diffuse[c], 8, lights[i].diffuse.v[c]);
            std::fill_n(wide.ambient[c], 8, lights[i].ambient.v[c]);
            std::fill_n(wide.specular[c], 8, lights[i].specular.v[c]);
            out.splats[i].diffuse[c] = splat4(lights[i].diffuse.v[c]);
            out.splats[i].ambient[c] = splat4(lights[i].ambient.v[c]);
            out.splats[i].specular[c] = splat4(lights[i].specular.v[c]);
        }
        for (int c = 0; c < 3; ++c) out.splats[i].direction[c] = splat4(lights[i].direction.v[c]);
    }
    return out;
}
