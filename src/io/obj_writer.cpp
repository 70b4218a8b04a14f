#include "io/obj_writer.h"

#include <charconv>

namespace {

void append_float(std::string& out, float value) {
    char buffer[32];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.push_back(' ');
    out.append(buffer, error == std::errc() ? end : buffer);
}

void append_index(std::string& out, uint32_t index) {
    char buffer[16];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, uint64_t(index) + 1);
    out.push_back(' ');
    out.append(buffer, error == std::errc() ? end : buffer);
}

} // namespace

std::string format_obj_mesh(std::span<const Vec3> vertices, std::span<const Face> faces) {
    std::string out = "# written by Lumenora\n";
    out.reserve(vertices.size() * 36 + faces.size() * 24 + out.size());
    for (const Vec3& v : vertices) {
        out.push_back('v');
        append_float(out, v.x);
        append_float(out, v.y);
        append_float(out, v.z);
        out.push_back('\n');
    }
    for (const Face& f : faces) {
        out.push_back('f');
        append_index(out, f.a);
        append_index(out, f.b);
        append_index(out, f.c);
        out.push_back('\n');
    }
    return out;
}
