/*
 * Builds the new object from a shape table in a separate Scene and installs it only once both
 * arrays are filled, so a failed allocation leaves the current one alone.
 */
#include "geometry/shape_tables.h"

#include "mesh/object_set.h"

bool load_shape(Scene& scene, std::span<const ShapeVertex> vertices,
                std::span<const ShapeFace> faces) {
    Scene fresh;
    if (!allocate_object_set(scene, int32_t(vertices.size()), int32_t(faces.size()), fresh))
        return false;
    for (size_t i = 0; i < vertices.size(); ++i) {
        const ShapeVertex& v = vertices[i];
        fresh.vertices[i] = {float(v.x), float(v.y), float(v.z)};
    }
    for (size_t i = 0; i < faces.size(); ++i) {
        const ShapeFace& f = faces[i];
        fresh.faces[i] = {f.a, f.b, f.c};
    }
    install_object_set(scene, fresh);
    return true;
}
