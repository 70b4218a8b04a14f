/*
 * Checks and reads a text mesh in one pass: the header and counts, then the vertex lines, then the
 * face lines, each step taking its lines from one shared scanner. The order is fixed, since a face
 * index is checked against the vertices already stored. The work goes into a local mesh that is
 * moved to the caller at the end, so a failure at any line leaves the caller's mesh as it was.
 */
#include "io/off_reader.h"

#include <limits>

#include "io/text_scan.h"

namespace {

constexpr int64_t kMaxCount = std::numeric_limits<int32_t>::max();

// The next line with anything on it, as words.
bool next_content_line(LineScanner& lines, std::string_view& line) {
    // The words are taken from a copy, so the caller gets the line whole, its first word included.
    std::string_view word;
    while (lines.next(line)) {
        std::string_view rest = line;
        if (next_word(rest, word)) return true;
    }
    return false;
}

// "OFF" with the prefixes of per-vertex values; false for binary or other
// dimensions.
bool is_off_keyword(std::string_view word) {
    // The prefixes are peeled in one fixed order, ST, C, N, and nothing may remain: "STCNOFF" ends
    // empty and passes, "4OFF" keeps its 4 and "NCOFF" its C, so both fail.
    if (word.size() < 3 || word.substr(word.size() - 3) != "OFF") return false;
    std::string_view prefix = word.substr(0, word.size() - 3);
    if (prefix.starts_with("ST")) prefix.remove_prefix(2);
    if (prefix.starts_with("C")) prefix.remove_prefix(1);
    if (prefix.starts_with("N")) prefix.remove_prefix(1);
    return prefix.empty();
}

class OffParser {
  public:
    OffParser(std::span<const uint8_t> file) : lines_(file, '#'), file_size_(file.size()) {}

    bool parse(MeshData& mesh, std::string& reason) {
        int64_t vertex_count = 0, face_count = 0;
        if (!read_header(vertex_count, face_count)) return fail(reason, "no OFF header and counts");
        // each vertex and face line takes at least a few bytes of the file
        if (vertex_count > int64_t(file_size_) / 6 || face_count > int64_t(file_size_) / 2)
            return fail(reason, "the counts are larger than the file");
        MeshData read;
        // Bounded by the check above: a 600-byte file can ask for at most 100 vertices here.
        read.vertices.reserve(size_t(vertex_count));
        for (int64_t i = 0; i < vertex_count; ++i)
            if (!read_vertex(read))
                return fail(reason, "a vertex line is missing or not three numbers");
        for (int64_t j = 0; j < face_count; ++j)
            if (!read_face(read)) return fail(reason, "a face line is missing or has a bad index");
        mesh = std::move(read);
        return true;
    }

  private:
    static bool fail(std::string& reason, const char* why) {
        reason = std::string("OFF: ") + why;
        return false;
    }

    // Moves on to further content lines while the current one has no words left, so the counts may
    // share the keyword's line or stand on later ones.
    bool read_count(std::string_view& line, int64_t& count) {
        std::string_view word;
        while (!next_word(line, word))
            if (!next_content_line(lines_, line)) return false;
        return parse_int_word(word, count) && count >= 0 && count <= kMaxCount;
    }

    bool read_header(int64_t& vertex_count, int64_t& face_count) {
        std::string_view line, word;
        if (!next_content_line(lines_, line)) return false;
        std::string_view rest = line;
        next_word(rest, word);
        // Without the keyword the line stays whole, and a first line "8 6 12" is read as 8
        // vertices and 6 faces.
        if (is_off_keyword(word)) line = rest;
        // the edge count is often left out; it is not used
        return read_count(line, vertex_count) && read_count(line, face_count);
    }

    bool read_vertex(MeshData& mesh) {
        std::string_view line, word;
        if (!next_content_line(lines_, line)) return false;
        float xyz[3];
        for (float& value : xyz)
            if (!next_word(line, word) || !parse_float_word(word, value)) return false;
        mesh.vertices.push_back({xyz[0], xyz[1], xyz[2]});
        return true;
    }

    bool read_index(std::string_view& line, const MeshData& mesh, uint32_t& index) {
        std::string_view word;
        int64_t value = 0;
        if (!next_word(line, word) || !parse_int_word(word, value)) return false;
        if (value < 0 || value >= int64_t(mesh.vertices.size())) return false;
        index = uint32_t(value);
        return true;
    }

    bool read_face(MeshData& mesh) {
        std::string_view line, word;
        if (!next_content_line(lines_, line)) return false;
        int64_t corners = 0;
        if (!next_word(line, word) || !parse_int_word(word, corners) || corners < 0) return false;
        uint32_t first = 0, previous = 0, index = 0;
        // Corners a b c d e give the triangles (a, b, c), (a, c, d) and (a, d, e). A corner count
        // larger than the line holds ends at the first missing index; with two corners or fewer
        // the indices are checked but no face is stored.
        for (int64_t k = 0; k < corners; ++k) {
            if (!read_index(line, mesh, index)) return false;
            if (k == 0) first = index;
            if (k >= 2) mesh.faces.push_back({first, previous, index});
            previous = index;
        }
        return true;
    }

    LineScanner lines_;
    size_t file_size_;
};

} // namespace

bool read_off_mesh(std::span<const uint8_t> file, MeshData& mesh, std::string& reason) {
    return OffParser(file).parse(mesh, reason);
}
