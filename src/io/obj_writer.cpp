#include "io/obj_writer.h"

#include <charconv>

namespace {

// A space and the number; to_chars gives an f32 the shortest digits that
// read back to the same value.
template <typename Number> void append_number(std::string& out, Number value) {
    char buffer[32];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.push_back(' ');
    out.append(buffer, error == std::errc() ? end : buffer);
}

} // namespace

std::string format_obj_mesh(std::span<const Vec3> vertices, std::span<const Face> faces) {
    std::string out = "# written by Lumenora\n";
    out.reserve(vertices.size() * 36 + faces.size() * 24 + out.size());
    for (const Vec3& v : vertices) {
        out.push_back('v');
        append_number(out, v.x);
        append_number(out, v.y);
        append_number(out, v.z);
        out.push_back('\n');
    }
    for (const Face& f : faces) {
        out.push_back('f');
        append_number(out, uint64_t(f.a) + 1);
        append_number(out, uint64_t(f.b) + 1);
        append_number(out, uint64_t(f.c) + 1);
        out.push_back('\n');
    }
    return out;
}
