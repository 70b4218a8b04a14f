/*
 * Turns the scene's mesh into ASC text in one string and hands that to write_whole_file.
 * format_asc_object lays out the counts, the vertex list and the face list in the order in which
 * the ASC reader searches for their keywords, so wording and order must stay in step with it.
 * Vertices are numbered from 0, as the face indices count them.
 */
#include "io/asc_writer.h"

#include <charconv>
#include <cmath>

#include "core/scene_span.h"
#include "io/file_io.h"

namespace {

constexpr std::string_view kCrLf = "\r\n";
constexpr int kMaxFractionDigits = 6;

void append_uint(std::string& out, uint64_t value) {
    char digits[24];
    auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end);
}

// The exact integer part of a magnitude of up to 3.4e38.
void append_whole(std::string& out, double whole) {
    // Below 1e18 the value fits a uint64_t; from about 1.8e19 the conversion would be undefined.
    // The other branch needs up to 39 digits, within its 48.
    if (whole < 1e18) {
        append_uint(out, uint64_t(whole));
        return;
    }
    char digits[48];
    auto end =
        std::to_chars(digits, digits + sizeof digits, whole, std::chars_format::fixed, 0).ptr;
    out.append(digits, end);
}

} // namespace

void append_asc_coordinate(std::string& out, float value) {
    if (!std::isfinite(value)) {
        out += " 0.0";
        return;
    }
    out += std::signbit(value) ? '-' : ' ';
    // exact in double: a float's fraction has at most 24 significant bits and
    // six multiplications by ten add fewer than 24 more
    double magnitude = std::fabs(double(value));
    double whole = std::trunc(magnitude);
    double fraction = magnitude - whole;
    append_whole(out, whole);
    out += '.';
    int digits = 0;
    // Each pass moves one digit in front of the point: -1.25 leaves 0.25, which yields 2, then 5,
    // and stops at zero, giving "-1.25". Testing at the end gives a whole number its one "0".
    do {
        fraction *= 10.0;
        double digit = std::trunc(fraction);
        out += char('0' + int(digit));
        fraction -= digit;
        ++digits;
    } while (digits < kMaxFractionDigits && fraction != 0.0);
}

std::string format_asc_object(std::span<const Vec3> vertices, std::span<const Face> faces) {
    std::string out;
    // about 60 bytes a vertex line and 80 for the two lines of a face
    out.reserve(256 + 64 * vertices.size() + 88 * faces.size());
    out += "Ambient light color: Red=0.3 Green=0.3 Blue=0.3";
    out += kCrLf;
    out += "Named Object: \"Object01\"";
    out += kCrLf;
    out += "Tri-mesh, Vertices:  ";
    append_uint(out, vertices.size());
    out += " Faces:  ";
    append_uint(out, faces.size());
    out += ' ';
    out += kCrLf;
    // The reader skips one "Vert" as the heading before the first entry; without this line it
    // would take vertex 0's for it.
    out += "Vertex list: ";
    out += kCrLf;
    for (size_t i = 0; i < vertices.size(); ++i) {
        out += "Vertex  ";
        append_uint(out, i);
        // each template's space before a number is the place of its sign
        out += ":  X: ";
        append_asc_coordinate(out, vertices[i].x);
        out += " Y: ";
        append_asc_coordinate(out, vertices[i].y);
        out += " Z: ";
        append_asc_coordinate(out, vertices[i].z);
        out += kCrLf;
    }
    out += "Face list: ";
    out += kCrLf;
    for (size_t j = 0; j < faces.size(); ++j) {
        out += "Face ";
        append_uint(out, j);
        out += ":    A: ";
        append_uint(out, faces[j].a);
        out += "  B:  ";
        append_uint(out, faces[j].b);
        out += " C: ";
        append_uint(out, faces[j].c);
        // These digits and the material line's are passed over on reading, as the next search is
        // for "Face".
        out += "  AB:1 BC:1 CA:1  ";
        out += kCrLf;
        out += "Material:\"r0g0b255a255\"";
        out += kCrLf;
    }
    return out;
}

bool write_asc_object(const Scene& scene, const std::string& path) {
    std::string text =
        format_asc_object(scene_array_prefix(scene.view_vertices, scene.vertex_count),
                          scene_array_prefix(scene.faces, scene.face_count));
    return write_whole_file(path, text.data(), text.size());
}
