#pragma once
// Meshes and scenes for the benchmarks: UV spheres and tori of about a given
// triangle count, Wavefront OBJ files of vertices and triangles, and the
// 1520 x 980 view the frame benchmark renders into.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/scene.h"
#include "mesh/mesh_fixtures.h"
#include "mesh/prepare_object.h"
#include "shading/lighting_maps.h"
#include "shading/lights.h"
#include "texture/texture_patterns.h"

using BenchMesh = MeshArrays;

// Splits `triangles` / 2 quads into rows x columns with columns close to
// `ratio` x rows.
inline void bench_grid(long triangles, double ratio, long& columns, long& rows) {
    const long quads = std::max(8L, triangles / 2);
    rows = std::max(2L, std::lround(std::sqrt(double(quads) / ratio)));
    columns = std::max(3L, quads / rows);
}

// The tests' UV sphere (radius 1, poles on y, wound outward) of about
// `triangles`: twice as many slices as rings.
inline BenchMesh make_sphere(long triangles) {
    long slices, rings;
    bench_grid(triangles, 2.0, slices, rings);
    return make_sphere_mesh(int(rings), int(slices));
}

// A torus in the xy plane (facing the viewer), ring radius 1, tube 0.4.
inline BenchMesh make_torus(long triangles) {
    long around, tube;
    bench_grid(triangles, 2.0, around, tube);
    BenchMesh m;
    for (long i = 0; i < around; ++i) {
        const double u = 2 * M_PI * double(i) / double(around);
        for (long j = 0; j < tube; ++j) {
            const double v = 2 * M_PI * double(j) / double(tube);
            const double r = 1.0 + 0.4 * std::cos(v);
            m.vertices.push_back(
                {float(r * std::cos(u)), float(r * std::sin(u)), float(0.4 * std::sin(v))});
        }
    }
    auto at = [&](long i, long j) { return uint32_t((i % around) * tube + j % tube); };
    for (long i = 0; i < around; ++i) {
        for (long j = 0; j < tube; ++j) {
            m.faces.push_back({at(i, j), at(i + 1, j), at(i + 1, j + 1)});
            m.faces.push_back({at(i, j), at(i + 1, j + 1), at(i, j + 1)});
        }
    }
    return m;
}

// The "v" and "f" lines of an OBJ file; polygons are fanned into triangles.
inline bool read_obj(const char* path, BenchMesh& m) {
    FILE* file = std::fopen(path, "r");
    if (!file) return false;
    char line[4096];
    while (std::fgets(line, sizeof line, file)) {
        if (line[0] == 'v' && line[1] == ' ') {
            Vec3 p;
            if (std::sscanf(line + 2, "%f %f %f", &p.x, &p.y, &p.z) == 3) m.vertices.push_back(p);
        } else if (line[0] == 'f' && line[1] == ' ') {
            std::vector<uint32_t> ids;
            for (char* t = std::strtok(line + 2, " \t\r\n"); t;
                 t = std::strtok(nullptr, " \t\r\n")) {
                ids.push_back(uint32_t(std::strtoul(t, nullptr, 10) - 1));
            }
            for (size_t k = 2; k < ids.size(); ++k) m.faces.push_back({ids[0], ids[k - 1], ids[k]});
        }
    }
    std::fclose(file);
    return !m.faces.empty();
}

// A 1920 x 1080 screen (a 1520 x 980 view) with the lights and ShadeMap of
// start-up, holding the prepared mesh.
inline bool set_up_bench_scene(Scene& scene, const BenchMesh& mesh) {
    set_screen_size(scene, 1920, 1080);
    if (!allocate_pixel_buffers(scene)) return false;
    scene.zoom_scale = std::floor(float(scene.render_height / 2));
    normalize_light_sources(scene);
    normalize_phong_light_directions(scene);
    build_shade_map(scene);
    build_env_map(scene);
    fill_texture_stripes(scene);
    if (!load_mesh(scene, mesh)) return false;
    prepare_object(scene, kMapPlaneXY, false);
    return true;
}
