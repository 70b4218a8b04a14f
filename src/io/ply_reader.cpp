/*
 * Turns a file that describes its own layout into a mesh in two stages. The header text becomes a
 * list of elements with typed properties, plus the offset where the records start; the records are
 * then walked in that same order, each value pulled as a double from a reader that alone knows the
 * byte position and the encoding. Records carry no length, so every property has to be consumed,
 * used or not, to reach the next one. Values that are readable but wrong only set a flag, while
 * unreadable ones stop the walk.
 */
#include "io/ply_reader.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "io/text_scan.h"

namespace {

enum class PlyFormat { kText, kLittleEndian, kBigEndian };
enum class PlyType { kInt8, kUint8, kInt16, kUint16, kInt32, kUint32, kFloat32, kFloat64 };

struct PlyProperty {
    std::string name;
    PlyType type = PlyType::kFloat32; // of the value, or of a list's entries
    bool list = false;
    PlyType count_type = PlyType::kUint8;
};

struct PlyElement {
    std::string name;
    uint64_t count = 0;
    std::vector<PlyProperty> properties;
};

struct PlyHeader {
    PlyFormat format = PlyFormat::kText;
    std::vector<PlyElement> elements;
    size_t body = 0; // offset of the first record
};

bool type_of(std::string_view word, PlyType& type) {
    static constexpr struct {
        const char* name;
        PlyType type;
    } kTypes[] = {{"char", PlyType::kInt8},      {"int8", PlyType::kInt8},
                  {"uchar", PlyType::kUint8},    {"uint8", PlyType::kUint8},
                  {"short", PlyType::kInt16},    {"int16", PlyType::kInt16},
                  {"ushort", PlyType::kUint16},  {"uint16", PlyType::kUint16},
                  {"int", PlyType::kInt32},      {"int32", PlyType::kInt32},
                  {"uint", PlyType::kUint32},    {"uint32", PlyType::kUint32},
                  {"float", PlyType::kFloat32},  {"float32", PlyType::kFloat32},
                  {"double", PlyType::kFloat64}, {"float64", PlyType::kFloat64}};
    for (const auto& t : kTypes)
        if (word == t.name) {
            type = t.type;
            return true;
        }
    return false;
}

// Bytes of one binary value. A type added to PlyType needs a case here and in decode(), as running
// past the switch is undefined behaviour.
size_t size_of(PlyType type) {
    switch (type) {
    case PlyType::kInt8:
    case PlyType::kUint8:
        return 1;
    case PlyType::kInt16:
    case PlyType::kUint16:
        return 2;
    case PlyType::kInt32:
    case PlyType::kUint32:
    case PlyType::kFloat32:
        return 4;
    case PlyType::kFloat64:
        return 8;
    }
    __builtin_unreachable();
}

bool parse_property(std::string_view line, PlyElement& element) {
    std::string_view word, name;
    PlyProperty property;
    if (!next_word(line, word)) return false;
    if (word == "list") {
        property.list = true;
        if (!next_word(line, word) || !type_of(word, property.count_type)) return false;
        // A list length has to be a whole number, so float counts are refused.
        if (property.count_type == PlyType::kFloat32 || property.count_type == PlyType::kFloat64)
            return false;
        // Steps on to the entry type, so that the lines below serve both "float x" and "list uchar
        // uint vertex_indices".
        if (!next_word(line, word)) return false;
    }
    if (!type_of(word, property.type) || !next_word(line, name)) return false;
    property.name = std::string(name);
    element.properties.push_back(std::move(property));
    return true;
}

bool parse_format(std::string_view line, PlyFormat& format) {
    std::string_view word;
    if (!next_word(line, word)) return false;
    if (word == "ascii")
        format = PlyFormat::kText;
    else if (word == "binary_little_endian")
        format = PlyFormat::kLittleEndian;
    else if (word == "binary_big_endian")
        format = PlyFormat::kBigEndian;
    else
        return false;
    return next_word(line, word) && word == "1.0";
}

// One header line of the text from `at`, without its end; `at` moves past it.
bool header_line(std::string_view text, size_t& at, std::string_view& line) {
    const size_t end = text.find('\n', at);
    if (end == std::string_view::npos) return false;
    line = text.substr(at, end - at);
    // Lines may end in CR LF; without this the first line would compare as "ply\r" and fail.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    at = end + 1;
    return true;
}

bool parse_header(std::span<const uint8_t> file, PlyHeader& header, const char*& why) {
    const std::string_view text(reinterpret_cast<const char*>(file.data()), file.size());
    size_t at = 0;
    std::string_view line, word;
    // Set ahead of the steps it describes, so that each plain return false below already carries
    // its reason.
    why = "no \"ply\" line";
    if (!header_line(text, at, line) || line != "ply") return false;
    bool has_format = false;
    why = "a bad format, element or property line, or no end_header";
    while (header_line(text, at, line)) {
        std::string_view rest = line;
        if (!next_word(rest, word)) continue;
        if (word == "end_header") {
            // `at` stands just past the newline of end_header, on the first byte of the records.
            // The format line may come anywhere before this, but it must have come.
            header.body = at;
            return has_format;
        }
        if (word == "format") {
            if (!parse_format(rest, header.format)) return false;
            has_format = true;
        } else if (word == "element") {
            std::string_view name, count;
            int64_t n = 0;
            if (!next_word(rest, name) || !next_word(rest, count) || !parse_int_word(count, n) ||
                n < 0)
                return false;
            header.elements.push_back({std::string(name), uint64_t(n), {}});
        } else if (word == "property") {
            if (header.elements.empty() || !parse_property(rest, header.elements.back()))
                return false;
        }
        // comment, obj_info and any other line (some exporters write a
        // comment without its keyword) carry nothing the reader needs
    }
    return false;
}

// The record values in the file's form, one at a time.
class PlyValues {
  public:
    PlyValues(std::span<const uint8_t> file, const PlyHeader& header)
        : file_(file), at_(header.body), format_(header.format) {}

    // at_ starts at or below the file size and moves only over bytes known to be there, so the
    // subtraction cannot wrap.
    size_t left() const { return file_.size() - at_; }

    bool next(PlyType type, double& value) {
        return format_ == PlyFormat::kText ? next_text(type, value) : next_binary(type, value);
    }

  private:
    // Values are split by white space alone, so a text record may run over several lines.
    bool next_text(PlyType type, double& value) {
        while (at_ < file_.size() && is_space(file_[at_])) ++at_;
        size_t end = at_;
        while (end < file_.size() && !is_space(file_[end])) ++end;
        const std::string_view word(reinterpret_cast<const char*>(file_.data()) + at_, end - at_);
        at_ = end;
        if (word.empty()) return false;
        if (type == PlyType::kFloat32 || type == PlyType::kFloat64) {
            // The whole word has to be used up, so "1.5x" fails. "nan" and "inf" do parse and are
            // left to the finite check on vertex positions.
            const auto [ptr, error] =
                std::from_chars(word.data(), word.data() + word.size(), value);
            return error == std::errc() && ptr == word.data() + word.size();
        }
        int64_t n = 0;
        if (!parse_int_word(word, n)) return false;
        value = double(n);
        return true;
    }

    bool next_binary(PlyType type, double& value) {
        const size_t size = size_of(type);
        if (left() < size) return false;
        uint8_t raw[8];
        // Big-endian bytes are reversed here so that raw is little-endian for decode(): the int32
        // bytes 00 00 01 02 become 02 01 00 00 and give 258.
        for (size_t k = 0; k < size; ++k)
            raw[k] = file_[at_ + (format_ == PlyFormat::kLittleEndian ? k : size - 1 - k)];
        at_ += size;
        value = decode(type, raw);
        return true;
    }

    // Builds each value by shifts from little-endian bytes, whatever the machine's own order; the
    // types of up to 32 bits fit a double exactly.
    static double decode(PlyType type, const uint8_t* raw) {
        switch (type) {
        case PlyType::kInt8:
            return int8_t(raw[0]);
        case PlyType::kUint8:
            return raw[0];
        case PlyType::kInt16:
            return int16_t(raw[0] | raw[1] << 8);
        case PlyType::kUint16:
            return uint16_t(raw[0] | raw[1] << 8);
        case PlyType::kInt32:
        case PlyType::kUint32:
        case PlyType::kFloat32: {
            const uint32_t bits = uint32_t(raw[0]) | uint32_t(raw[1]) << 8 |
                                  uint32_t(raw[2]) << 16 | uint32_t(raw[3]) << 24;
            if (type == PlyType::kUint32) return bits;
            if (type == PlyType::kInt32) return int32_t(bits);
            float f;
            std::memcpy(&f, &bits, 4);
            return f;
        }
        case PlyType::kFloat64: {
            uint64_t bits = 0;
            for (int k = 7; k >= 0; --k) bits = bits << 8 | raw[k];
            double d;
            std::memcpy(&d, &bits, 8);
            return d;
        }
        }
        __builtin_unreachable();
    }

    static bool is_space(uint8_t c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

    std::span<const uint8_t> file_;
    size_t at_;
    PlyFormat format_;
};

constexpr uint64_t kMaxVertices = uint64_t(std::numeric_limits<int32_t>::max());

bool is_face_list(const PlyProperty& p) {
    return p.list && (p.name == "vertex_indices" || p.name == "vertex_index");
}

class PlyParser {
  public:
    PlyParser(std::span<const uint8_t> file, const PlyHeader& header)
        : header_(header), values_(file, header) {}

    bool parse(MeshData& mesh, const char*& why) {
        // The total is taken over the whole header before any record is read, so a face element
        // placed ahead of the vertices can still have its indices checked.
        for (const PlyElement& element : header_.elements)
            if (element.name == "vertex") vertex_count_ += element.count;
        why = "more vertices than the format's indices reach";
        if (vertex_count_ > kMaxVertices) return false;
        for (const PlyElement& element : header_.elements) {
            why = "the records end early or hold a value that is no number";
            if (!read_element(element, mesh)) return false;
        }
        why = "a vertex lacks a finite x, y or z, or a face names no vertex of the file";
        // Settles what the walk let pass. A file without vertices compares 0 with 0 and succeeds,
        // provided no face names one.
        return mesh.vertices.size() == vertex_count_ && !bad_value_;
    }

  private:
    bool read_element(const PlyElement& element, MeshData& mesh) {
        const bool vertices = element.name == "vertex";
        const bool faces = element.name == "face";
        constexpr std::string_view kAxes[3] = {"x", "y", "z"};
        // Property positions of x, y and z, -1 while not found; a list of that name does not
        // count, and of two equal names the later wins.
        int axis[3] = {-1, -1, -1};
        for (size_t k = 0; k < element.properties.size(); ++k)
            for (int a = 0; a < 3; ++a)
                if (!element.properties[k].list && element.properties[k].name == kAxes[a])
                    axis[a] = int(k);
        if (vertices && (axis[0] < 0 || axis[1] < 0 || axis[2] < 0)) {
            // The flag alone makes parse() fail, so these records are not read.
            bad_value_ = true;
            return true;
        }
        // a record takes at least a byte of the file
        if (element.count > values_.left()) return false;
        if (vertices) mesh.vertices.reserve(mesh.vertices.size() + size_t(element.count));
        for (uint64_t r = 0; r < element.count; ++r) {
            float xyz[3] = {0, 0, 0};
            for (size_t k = 0; k < element.properties.size(); ++k) {
                const PlyProperty& p = element.properties[k];
                if (p.list) {
                    if (!read_list(p, faces && is_face_list(p), mesh)) return false;
                    continue;
                }
                double value = 0;
                if (!values_.next(p.type, value)) return false;
                for (int a = 0; a < 3; ++a)
                    if (int(k) == axis[a]) xyz[a] = float(value);
            }
            if (!vertices) continue;
            // Checked after narrowing to float, the form that is stored. A bad vertex is stored
            // all the same, which keeps the vertex total equal to the header's.
            if (!std::isfinite(xyz[0]) || !std::isfinite(xyz[1]) || !std::isfinite(xyz[2]))
                bad_value_ = true;
            mesh.vertices.push_back({xyz[0], xyz[1], xyz[2]});
        }
        return true;
    }

    // Reads the count, then that many entries. Corners become a fan as they arrive: indices 4 7 9
    // 2 give (4, 7, 9) and (4, 9, 2). A huge count ends when the file runs out of values.
    bool read_list(const PlyProperty& p, bool corners, MeshData& mesh) {
        double count = 0;
        if (!values_.next(p.count_type, count) || count < 0) return false;
        uint32_t first = 0, previous = 0;
        for (uint64_t k = 0; k < uint64_t(count); ++k) {
            double value = 0;
            if (!values_.next(p.type, value)) return false;
            if (!corners) continue;
            // Written as a negation so that NaN, possible with a float index type, is refused too.
            // The entries after a bad one are still read, to keep the position right.
            if (!(value >= 0 && value < double(vertex_count_))) {
                bad_value_ = true;
                continue;
            }
            const uint32_t index = uint32_t(value);
            if (k == 0) first = index;
            if (k >= 2) mesh.faces.push_back({first, previous, index});
            previous = index;
        }
        return true;
    }

    // A reference: the header has to outlive the parser.
    const PlyHeader& header_;
    PlyValues values_;
    uint64_t vertex_count_ = 0;
    // Set by a bad vertex or index and read once at the end of parse(), so running out of records
    // is reported ahead of it.
    bool bad_value_ = false;
};

} // namespace

bool read_ply_mesh(std::span<const uint8_t> file, MeshData& mesh, std::string& reason) {
    PlyHeader header;
    const char* why = "";
    // Faces and vertices are stored before the final checks, so they go to a local mesh that is
    // dropped on failure.
    MeshData read;
    if (!parse_header(file, header, why) || !PlyParser(file, header).parse(read, why)) {
        reason = std::string("PLY: ") + why;
        return false;
    }
    mesh = std::move(read);
    return true;
}
