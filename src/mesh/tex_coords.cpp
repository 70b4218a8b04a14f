#include "mesh/tex_coords.h"

#include <cmath>

#include "core/raster_types.h"

namespace {

constexpr long double kPi = 3.141592653589793238462643383279502884L;

// Round to nearest, ties to even, then the low 16 bits of the integer.
int16_t round_to_i16(long double v) {
    if (!(v == v)) return 0;
    // keep the conversion defined; only the low 16 bits are stored anyway
    if (v > 2147483647.0L) v = 2147483647.0L;
    if (v < -2147483648.0L) v = -2147483648.0L;
    return int16_t(uint16_t(uint64_t(int64_t(std::rint(v))))); // ties to even
}

TexCoord project(const Vec3& p, int mapping_state) {
    const long double x = p.x, y = p.y, z = p.z;
    long double s = 0, t = 0;
    switch (mapping_state) {
    case kMapPlaneXZ:
        s = 256 * y + 256;
        t = 256 * z + 256;
        break;
    case kMapPlaneYZ:
        s = 256 * z + 256;
        t = 256 * y + 256;
        break;
    case kMapSphere:
        s = 256 * std::atan2(x, z) / (2 * kPi) + 256;
        t = 256 * std::atan2(y, std::sqrt(x * x + y * y + z * z)) / kPi + 256;
        break;
    default: // kMapPlaneXY
        s = 256 * x + 256;
        t = 256 * y + 256;
        break;
    }
    return pack_tex_coord(round_to_i16(s), round_to_i16(t));
}

} // namespace

void compute_tex_coords(Scene& scene, int mapping_state) {
    size_t n = scene.vertex_count > 0 ? size_t(scene.vertex_count) : 0;
    if (n > scene.vertices.capacity()) n = scene.vertices.capacity();
    if (n > scene.tex_coords.capacity()) n = scene.tex_coords.capacity();
    for (size_t i = 0; i < n; ++i) scene.tex_coords[i] = project(scene.vertices[i], mapping_state);
}
