#pragma once
// Small meshes for the mesh tests, put straight into a Scene.

#include <vector>

#include "core/scene.h"

// Allocates the scene's arrays for the mesh and copies it in.
inline void load_mesh(Scene& scene, const std::vector<Vec3>& vertices,
                      const std::vector<Face>& faces) {
    scene.vertex_count = int32_t(vertices.size());
    scene.face_count = int32_t(faces.size());
    allocate_scene_arrays(scene, false);
    for (size_t i = 0; i < vertices.size(); ++i) scene.vertices[i] = vertices[i];
    for (size_t i = 0; i < faces.size(); ++i) scene.faces[i] = faces[i];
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
