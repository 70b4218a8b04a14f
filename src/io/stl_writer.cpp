/*
 * Builds a binary file in memory, one 50-byte record per usable face, and fills in the triangle
 * count last.
 */
#include "io/stl_writer.h"

#include <cmath>
#include <cstring>

#include "io/mesh_records.h"

namespace {

constexpr size_t kHeaderSize = 80;

// The cross product of b - a and c - a, scaled to length 1. In double, the squares of large or
// tiny float products neither overflow nor vanish. Corners (0, 0, 0), (1, 0, 0), (0, 1, 0) give
// (0, 0, 1).
Vec3 unit_normal(const Vec3& a, const Vec3& b, const Vec3& c) {
    const double ux = b.x - a.x, uy = b.y - a.y, uz = b.z - a.z;
    const double vx = c.x - a.x, vy = c.y - a.y, vz = c.z - a.z;
    const double nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
    const double length = std::sqrt(nx * nx + ny * ny + nz * nz);
    // The negated test also turns a NaN length into the zero normal.
    if (!(length > 0.0) || !std::isfinite(length)) return {0, 0, 0};
    return {float(nx / length), float(ny / length), float(nz / length)};
}

} // namespace

std::vector<uint8_t> encode_stl_mesh(std::span<const Vec3> vertices, std::span<const Face> faces) {
    // "solid" must not begin the header: readers would take the file as text
    std::vector<uint8_t> out(kHeaderSize, 0);
    const char label[] = "binary STL written by Lumenora";
    std::memcpy(out.data(), label, sizeof label - 1);
    // Room for the count, known only once faces with bad indices have been skipped.
    append_u32_le(out, 0);
    uint32_t count = 0;
    for (const Face& f : faces) {
        if (f.a >= vertices.size() || f.b >= vertices.size() || f.c >= vertices.size()) continue;
        const Vec3 &a = vertices[f.a], &b = vertices[f.b], &c = vertices[f.c];
        append_vec3_le(out, unit_normal(a, b, c));
        append_vec3_le(out, a);
        append_vec3_le(out, b);
        append_vec3_le(out, c);
        append_u16_le(out, 0);
        ++count;
    }
    // Low byte first: 300 is stored as 2C 01 00 00.
    for (int k = 0; k < 4; ++k) out[kHeaderSize + size_t(k)] = uint8_t(count >> (8 * k));
    return out;
}
