#include "io/asc_reader.h"

#include <cmath>
#include <string_view>

namespace {

constexpr size_t kNone = std::string_view::npos;
constexpr int kMaxCountDigits = 9;    // counts and indices: at most nine digits
constexpr int kMaxFractionDigits = 7; // later fraction digits are ignored, not rounded

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// The text searched by the reader, with every search stopping at its end.
class AscText {
  public:
    explicit AscText(std::span<const uint8_t> file)
        : text_(reinterpret_cast<const char*>(file.data()), file.size()) {}

    // Position just after the next `word` at or after `from`, or kNone.
    size_t skip_word(std::string_view word, size_t from) const {
        if (from >= text_.size()) return kNone;
        size_t at = text_.find(word, from);
        return at == kNone ? kNone : at + word.size();
    }

    // Reads the first digit run at or after `from` as an unsigned integer of
    // its first nine digits; `from` moves to the end of the whole run.
    bool read_count(size_t& from, uint32_t& value) const {
        if (from >= text_.size()) return false;
        size_t p = from;
        while (p < text_.size() && !is_digit(text_[p])) ++p;
        if (p == text_.size()) return false;
        uint32_t n = 0;
        for (int digits = 0; p < text_.size() && is_digit(text_[p]); ++p, ++digits)
            if (digits < kMaxCountDigits) n = n * 10 + uint32_t(text_[p] - '0');
        value = n;
        from = p;
        return true;
    }

    // Reads the coordinate that starts at the first ".", "-" or digit at or
    // after `from`: an optional "-", integer digits, then optionally "." and
    // fraction digits. Anything else ends it, so an exponent is not read.
    // `start` receives where it begins. A value too large for f32 fails.
    bool read_coordinate(size_t from, size_t& start, float& value) const {
        if (from >= text_.size()) return false;
        size_t p = from;
        while (p < text_.size() && !(is_digit(text_[p]) || text_[p] == '.' || text_[p] == '-')) ++p;
        if (p == text_.size()) return false;
        start = p;
        bool negative = text_[p] == '-';
        if (negative) ++p;
        double whole = 0.0;
        for (; p < text_.size() && is_digit(text_[p]); ++p) whole = whole * 10.0 + (text_[p] - '0');
        uint32_t fraction = 0;
        int fraction_digits = 0;
        if (p < text_.size() && text_[p] == '.') {
            for (++p; p < text_.size() && is_digit(text_[p]); ++p) {
                if (fraction_digits == kMaxFractionDigits) continue;
                fraction = fraction * 10 + uint32_t(text_[p] - '0');
                ++fraction_digits;
            }
        }
        static constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7};
        float f = float(whole + double(fraction) / kPowersOfTen[fraction_digits]);
        if (!std::isfinite(f)) return false;
        value = negative ? -f : f;
        return true;
    }

  private:
    std::string_view text_;
};

// Walks the object as the reader takes it, handing every vertex and face to
// the sink. Returns false at the first step that finds nothing.
template <typename Sink> bool walk_asc_object(std::span<const uint8_t> file, Sink& sink) {
    const AscText text(file);
    // counts
    size_t pos = text.skip_word("Vertices", 0);
    uint32_t vertex_count = 0, face_count = 0;
    if (!text.read_count(pos, vertex_count)) return false;
    pos = text.skip_word("Face", pos);
    if (!text.read_count(pos, face_count)) return false;
    if (!sink.begin(vertex_count, face_count)) return false;
    // the vertex-list heading, normally "Vertex list:"
    pos = text.skip_word("Vert", pos);
    if (pos == kNone) return false;
    for (uint32_t i = 0; i < vertex_count; ++i) {
        pos = text.skip_word("Vert", pos);
        Vec3 v;
        size_t x_start = 0, y_start = 0, z_start = 0;
        if (!text.read_coordinate(text.skip_word("X", pos), x_start, v.x)) return false;
        if (!text.read_coordinate(text.skip_word("Y", x_start + 1), y_start, v.y)) return false;
        if (!text.read_coordinate(text.skip_word("Z", y_start + 1), z_start, v.z)) return false;
        sink.vertex(i, v);
        pos = z_start + 1;
    }
    // the face-list heading, normally "Face list:"
    pos = text.skip_word("Face", pos);
    if (pos == kNone) return false;
    for (uint32_t j = 0; j < face_count; ++j) {
        pos = text.skip_word("Face", pos);
        uint32_t number = 0;
        Face f;
        if (!text.read_count(pos, number) || !text.read_count(pos, f.a)) return false;
        // the two characters after an index are not examined
        pos += 2;
        if (!text.read_count(pos, f.b)) return false;
        pos += 2;
        if (!text.read_count(pos, f.c)) return false;
        if (f.a >= vertex_count || f.b >= vertex_count || f.c >= vertex_count) return false;
        sink.face(j, f);
    }
    return true;
}

struct CountSink {
    ObjectCounts counts;
    bool begin(uint32_t v, uint32_t f) {
        counts = {int32_t(v), int32_t(f)};
        return true;
    }
    void vertex(uint32_t, const Vec3&) {}
    void face(uint32_t, const Face&) {}
};

struct StoreSink {
    std::span<Vec3> vertices;
    std::span<Face> faces;
    ObjectCounts counts;
    bool begin(uint32_t v, uint32_t f) {
        counts = {int32_t(v), int32_t(f)};
        return v <= vertices.size() && f <= faces.size();
    }
    void vertex(uint32_t i, const Vec3& v) { vertices[i] = v; }
    void face(uint32_t j, const Face& f) { faces[j] = f; }
};

} // namespace

bool count_asc_object(std::span<const uint8_t> file, ObjectCounts& counts) {
    CountSink sink;
    if (!walk_asc_object(file, sink)) return false;
    counts = sink.counts;
    return true;
}

bool read_asc_object(std::span<const uint8_t> file, std::span<Vec3> vertices, std::span<Face> faces,
                     ObjectCounts& counts) {
    StoreSink sink{vertices, faces, {}};
    if (!walk_asc_object(file, sink)) return false;
    counts = sink.counts;
    return true;
}
