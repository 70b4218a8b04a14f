#pragma once
// Meshes for the tests and the benchmarks, put straight into a Scene.

#include <cmath>
#include <vector>

#include "core/scene.h"

struct MeshArrays {
    std::vector<Vec3> vertices;
    std::vector<Face> faces;
};

// Allocates the scene's arrays for the mesh and copies it in; false (the
// arrays then incomplete and left empty of the mesh) when they cannot be had.
inline bool load_mesh(Scene& scene, const std::vector<Vec3>& vertices,
                      const std::vector<Face>& faces) {
    scene.vertex_count = int32_t(vertices.size());
    scene.face_count = int32_t(faces.size());
    if (!allocate_scene_arrays(scene, false)) return false;
    for (size_t i = 0; i < vertices.size(); ++i) scene.vertices[i] = vertices[i];
    for (size_t i = 0; i < faces.size(); ++i) scene.faces[i] = faces[i];
    return true;
}

inline bool load_mesh(Scene& scene, const MeshArrays& mesh) {
    return load_mesh(scene, mesh.vertices, mesh.faces);
}

// A UV sphere of radius 1 with its z scaled by z_scale: rings + 1 circles of
// `slices` points from the pole at y = 1 to the pole at y = -1 (each pole
// repeated once a slice), two triangles a quad, wound outward. 2 rings slices
// triangles, of which the 2 slices at the poles have no area.
inline MeshArrays make_sphere_mesh(int rings, int slices, float z_scale = 1.0f) {
    MeshArrays m;
    for (int i = 0; i <= rings; ++i) {
        const float theta = 3.14159265f * float(i) / float(rings);
        for (int j = 0; j < slices; ++j) {
            const float phi = 6.2831853f * float(j) / float(slices);
            m.vertices.push_back({std::sin(theta) * std::cos(phi), std::cos(theta),
                                  z_scale * std::sin(theta) * std::sin(phi)});
        }
    }
    for (int i = 0; i < rings; ++i) {
        for (int j = 0; j < slices; ++j) {
            const uint32_t a = uint32_t(i * slices + j),
                           b = uint32_t(i * slices + (j + 1) % slices);
            const uint32_t c = a + uint32_t(slices), d = b + uint32_t(slices);
            m.faces.push_back({a, b, d});
            m.faces.push_back({a, d, c});
        }
    }
    return m;
}

// Corner i of the cube [-1, 1]^3 has x from bit 0, y from bit 1, z from bit 2.
inline std::vector<Vec3> cube_corners() {
    std::vector<Vec3> corners;
    for (int i = 0; i < 8; ++i) {
        corners.push_back({i & 1 ? 1.0f : -1.0f, i & 2 ? 1.0f : -1.0f, i & 4 ? 1.0f : -1.0f});
    }
    return corners;
}

// The cube's 12 triangles, wound so that (B - A) x (C - B) points outward. Each
// side is split along the diagonal between its two even-parity corners, so
// every corner takes the same number of triangles from each of its sides.
inline std::vector<Face> cube_faces() {
    // each side as a loop of corners, counter-clockwise seen from outside,
    // starting at an even-parity corner
    const uint32_t sides[6][4] = {{0, 2, 3, 1}, {5, 7, 6, 4}, {0, 1, 5, 4},
                                  {3, 2, 6, 7}, {0, 4, 6, 2}, {5, 1, 3, 7}};
    std::vector<Face> faces;
    for (const auto& s : sides) {
        faces.push_back({s[0], s[1], s[2]});
        faces.push_back({s[0], s[2], s[3]});
    }
    return faces;
}
