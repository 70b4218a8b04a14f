/*
 * Parses OBJ text line by line into a mesh, using only the "v" and "f" statements. Polygons become
 * triangle fans as they are read, while the upper bound of their indices is checked after the last
 * line, because a face may come before its vertices. Everything is collected in a local mesh that
 * is moved to the caller at the end, so a failure halfway leaves the caller's mesh as it was.
 */
#include "io/obj_reader.h"

#include <limits>

#include "io/text_scan.h"

namespace {

constexpr int64_t kMaxVertices = std::numeric_limits<int32_t>::max();

bool fail(std::string& reason, const char* why) {
    reason = std::string("OBJ: ") + why;
    return false;
}

bool read_vertex(std::string_view line, MeshData& mesh) {
    std::string_view word;
    float xyz[3];
    for (float& value : xyz)
        if (!next_word(line, word) || !parse_float_prefix(word, value)) return false;
    if (int64_t(mesh.vertices.size()) >= kMaxVertices) return false;
    mesh.vertices.push_back({xyz[0], xyz[1], xyz[2]});
    return true;
}

// The vertex index of a corner word, zero-based; a negative index counts back
// from the vertices read so far. Indices past the vertices read so far are
// checked once the whole file is read.
bool read_corner(std::string_view word, size_t vertices_so_far, int64_t& index) {
    // Without a slash `find` gives npos and the whole word is the index; in "7/2/5" only the 7 is
    // parsed.
    const size_t slash = word.find('/');
    int64_t value = 0;
    if (!parse_int_word(word.substr(0, slash), value) || value == 0) return false;
    // After five vertices, 1 gives 0 and -1 gives 4; -6 gives -1, which is refused below.
    index = value > 0 ? value - 1 : int64_t(vertices_so_far) + value;
    // This range also keeps the casts to uint32_t in read_face lossless.
    return index >= 0 && index < kMaxVertices;
}

bool read_face(std::string_view line, MeshData& mesh) {
    std::string_view word;
    int64_t first = 0, previous = 0, index = 0;
    for (int k = 0; next_word(line, word); ++k) {
        if (!read_corner(word, mesh.vertices.size(), index)) return false;
        if (k == 0) first = index;
        // From the third corner on, each corner closes a triangle with the first and the previous
        // one: "f 1 2 3 4" gives (0, 1, 2) and (0, 2, 3). With fewer corners nothing is added, but
        // they are still parsed and can fail.
        if (k >= 2) mesh.faces.push_back({uint32_t(first), uint32_t(previous), uint32_t(index)});
        previous = index;
    }
    return true;
}

bool indices_below(const MeshData& mesh) {
    const uint32_t count = uint32_t(mesh.vertices.size());
    for (const Face& f : mesh.faces)
        if (f.a >= count || f.b >= count || f.c >= count) return false;
    return true;
}

} // namespace

bool read_obj_mesh(std::span<const uint8_t> file, MeshData& mesh, std::string& reason) {
    LineScanner lines(file, '#');
    MeshData read;
    std::string_view line, keyword;
    while (lines.next(line)) {
        // Blank lines have no keyword.
        if (!next_word(line, keyword)) continue;
        if (keyword == "v" && !read_vertex(line, read))
            return fail(reason, "a vertex line does not hold three numbers");
        if (keyword == "f" && !read_face(line, read))
            return fail(reason, "a face corner is not a vertex index");
    }
    if (read.vertices.empty()) return fail(reason, "the file holds no vertex");
    if (!indices_below(read)) return fail(reason, "a face names a vertex the file does not hold");
    mesh = std::move(read);
    return true;
}
