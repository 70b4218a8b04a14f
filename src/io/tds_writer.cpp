/*
 * Turns a mesh into the bytes of a 3DS file. The faces are first divided into pieces that respect
 * the 16-bit counts, then the piece sizes are summed, and a buffer of exactly that size is filled
 * from front to back. The sizes must come first because each chunk's length stands before its
 * contents. A piece holds indices into the whole mesh; write_piece turns them into numbers local
 * to the object through one table that the pieces share.
 */
#include "io/tds_writer.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <numeric>

#include "core/scene_span.h"
#include "io/file_io.h"
#include "io/tds_chunks.h"

namespace {

// header 6 + empty name 1 + mesh header 6 + vertex list header and count 8 +
// face list header and count 8
constexpr uint64_t kObjectOverhead = 29;
// Marks a vertex that no piece has taken. Piece ids count up from 0, so they stay clear of this
// value.
constexpr uint32_t kUnset = std::numeric_limits<uint32_t>::max();

// One object of the file: the faces it holds and the vertices they use, both
// as indices into the whole mesh, vertices in increasing order.
struct Piece {
    std::vector<uint32_t> face_ids;
    std::vector<uint32_t> vertex_ids;
};

bool face_is_valid(const Face& f, size_t vertex_count) {
    return f.a < vertex_count && f.b < vertex_count && f.c < vertex_count;
}

// Runs of consecutive faces whose vertices fit one object, then the vertices
// no face uses.
std::vector<Piece> split_mesh(size_t vertex_count, std::span<const Face> faces) {
    // One piece is open from the start, so pieces.back() is valid inside the loop.
    std::vector<Piece> pieces(1);
    std::vector<uint32_t> owner(vertex_count, kUnset); // last piece that took the vertex
    for (size_t j = 0; j < faces.size(); ++j) {
        const Face& f = faces[j];
        if (!face_is_valid(f, vertex_count)) continue;
        const uint32_t corners[3] = {f.a, f.b, f.c};
        uint32_t piece_id = uint32_t(pieces.size() - 1);
        // Counts the distinct corners the open piece does not hold yet. A face (5, 5, 9) with
        // neither vertex taken gives 2, because the second 5 is found among the corners before it.
        size_t fresh = 0;
        for (int k = 0; k < 3; ++k)
            fresh += owner[corners[k]] != piece_id &&
                     std::find(corners, corners + k, corners[k]) == corners + k;
        // Tested before anything is added, so a face is never divided between pieces. The new id
        // differs from every entry in `owner`, so all corners count as new to the new piece
        // without clearing the table.
        if (pieces.back().face_ids.size() + 1 > kMaxListCount ||
            pieces.back().vertex_ids.size() + fresh > kMaxListCount) {
            pieces.emplace_back();
            ++piece_id;
        }
        for (uint32_t v : corners) {
            // Also catches a corner repeated within the face, since its first occurrence has just
            // set the owner.
            if (owner[v] == piece_id) continue;
            owner[v] = piece_id;
            pieces.back().vertex_ids.push_back(v);
        }
        pieces.back().face_ids.push_back(uint32_t(j));
    }
    // Vertices were collected in order of first use. `owner` stores piece ids and not positions,
    // so sorting does not upset it.
    for (Piece& piece : pieces) std::sort(piece.vertex_ids.begin(), piece.vertex_ids.end());
    // The first piece stays empty when there is no valid face; it is dropped so that no object
    // without contents is written.
    if (pieces.back().face_ids.empty() && pieces.back().vertex_ids.empty()) pieces.pop_back();
    for (size_t v = 0; v < vertex_count; ++v) {
        if (owner[v] != kUnset) continue;
        // Unused vertices never join a piece with faces. With 70,000 vertices and no faces this
        // makes pieces of 65,535 and 4,465.
        if (pieces.empty() || !pieces.back().face_ids.empty() ||
            pieces.back().vertex_ids.size() == kMaxListCount)
            pieces.emplace_back();
        pieces.back().vertex_ids.push_back(uint32_t(v));
    }
    return pieces;
}

// The whole mesh as one object, when its counts fit.
std::vector<Piece> single_piece(size_t vertex_count, std::span<const Face> faces) {
    std::vector<Piece> pieces(1);
    pieces[0].vertex_ids.resize(vertex_count);
    // Identity numbering: local numbers equal the mesh's own, and vertices no face uses keep their
    // place.
    std::iota(pieces[0].vertex_ids.begin(), pieces[0].vertex_ids.end(), 0u);
    for (size_t j = 0; j < faces.size(); ++j)
        if (face_is_valid(faces[j], vertex_count)) pieces[0].face_ids.push_back(uint32_t(j));
    return pieces;
}

// Fills a buffer allocated at its final size. No write checks the end, so the size given must
// cover everything written; piece_size and write_piece therefore have to change together.
class ChunkWriter {
  public:
    explicit ChunkWriter(size_t size) : bytes_(size) {}
    void u16(uint32_t value) {
        bytes_[at_++] = uint8_t(value);
        bytes_[at_++] = uint8_t(value >> 8);
    }
    // Keeps the low 32 bits, lowest byte first. The caller limits the file's total beforehand, so
    // no length is cut.
    void u32(uint64_t value) {
        for (int k = 0; k < 4; ++k) bytes_[at_++] = uint8_t(value >> (8 * k));
    }
    void header(uint16_t id, uint64_t length) {
        u16(id);
        u32(length);
    }
    void f32(float value) {
        std::memcpy(&bytes_[at_], &value, 4);
        at_ += 4;
    }
    void u8(uint8_t value) { bytes_[at_++] = value; }
    std::vector<uint8_t> take() { return std::move(bytes_); }

  private:
    std::vector<uint8_t> bytes_;
    size_t at_ = 0;
};

// The full length of the object chunk, its header included: 8 vertices and 12 faces give 29 + 96 +
// 96 = 221.
uint64_t piece_size(const Piece& piece) {
    return kObjectOverhead + kVertexRecordSize * piece.vertex_ids.size() +
           kFaceRecordSize * piece.face_ids.size();
}

void write_piece(ChunkWriter& out, const Piece& piece, std::span<const Vec3> vertices,
                 std::span<const Face> faces, std::vector<uint32_t>& local) {
    const uint64_t size = piece_size(piece);
    const size_t v = piece.vertex_ids.size(), f = piece.face_ids.size();
    out.header(kObjectChunk, size);
    out.u8(0); // the object name is empty
    // The mesh chunk begins after the object's header (6) and the name's NUL (1).
    out.header(kMeshChunk, size - 7);
    out.header(kVertexListChunk, 8 + kVertexRecordSize * v);
    out.u16(uint32_t(v));
    for (size_t k = 0; k < v; ++k) {
        const Vec3& p = vertices[piece.vertex_ids[k]];
        out.f32(p.x);
        out.f32(p.y);
        out.f32(p.z);
        // Must be set before the faces are written. Entries left by earlier pieces do no harm,
        // because each corner of this piece's faces is among its vertex_ids.
        local[piece.vertex_ids[k]] = uint32_t(k);
    }
    out.header(kFaceListChunk, 8 + kFaceRecordSize * f);
    out.u16(uint32_t(f));
    for (uint32_t j : piece.face_ids) {
        out.u16(local[faces[j].a]);
        out.u16(local[faces[j].b]);
        out.u16(local[faces[j].c]);
        out.u16(0); // flags
    }
}

} // namespace

std::vector<uint8_t> encode_3ds_object(std::span<const Vec3> vertices,
                                       std::span<const Face> faces) {
    const bool fits = vertices.size() <= kMaxListCount && faces.size() <= kMaxListCount;
    std::vector<Piece> pieces =
        fits ? single_piece(vertices.size(), faces) : split_mesh(vertices.size(), faces);
    uint64_t total = 2 * kChunkHeaderSize;
    for (const Piece& piece : pieces) total += piece_size(piece);
    if (total > std::numeric_limits<uint32_t>::max()) return {};
    ChunkWriter out{size_t(total)};
    out.header(kMainChunk, total);
    out.header(kEditorChunk, total - kChunkHeaderSize);
    std::vector<uint32_t> local(vertices.size());
    for (const Piece& piece : pieces) write_piece(out, piece, vertices, faces, local);
    return out.take();
}

bool write_3ds_object(const Scene& scene, const std::string& path) {
    std::vector<uint8_t> bytes =
        encode_3ds_object(scene_array_prefix(scene.view_vertices, scene.vertex_count),
                          scene_array_prefix(scene.faces, scene.face_count));
    // A successful encoding holds at least the two outer headers, so empty bytes can only mean
    // that the size limit was passed.
    if (bytes.empty()) return false;
    return write_whole_file(path, bytes.data(), bytes.size());
}
