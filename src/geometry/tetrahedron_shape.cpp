/*
 * Holds a tetrahedron as constant tables and passes them to load_shape.
 */
#include "geometry/builtin_shapes.h"
#include "geometry/shape_tables.h"

namespace {

constexpr ShapeVertex kTetrahedronVertices[] = {{-1, -1, 1}, {1, -1, 1}, {0, 1, 0}, {0, -1, -1}};
// Each face leaves out one vertex: 3, 1, 0, then 2.
constexpr ShapeFace kTetrahedronFaces[] = {{0, 1, 2}, {2, 3, 0}, {2, 1, 3}, {1, 0, 3}};

} // namespace

bool load_tetrahedron_shape(Scene& scene) {
    return load_shape(scene, kTetrahedronVertices, kTetrahedronFaces);
}
