/*
 * Reads nested, length-prefixed chunks by one walk that serves both entry points: the counting
 * pass adds up the totals, the storing pass copies the same lists into memory the caller provides.
 * The walk checks structure, finite coordinates and index ranges before it hands a list to its
 * sink, so the sinks only guard their own limits. Each object numbers its vertices from 0, and a
 * running base turns those numbers into positions in the one combined vertex list.
 */
#include "io/tds_reader.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "io/tds_chunks.h"

namespace {

struct Chunk {
    uint16_t id;
    size_t begin; // the header's first byte
    size_t end;   // one past the chunk's last byte
};

class ChunkWalk {
  public:
    explicit ChunkWalk(std::span<const uint8_t> file) : file_(file) {}

    // These reads are unchecked: the caller must first show that the bytes lie in the file.
    uint16_t u16(size_t at) const { return uint16_t(file_[at] | file_[at + 1] << 8); }
    uint32_t u32(size_t at) const {
        return uint32_t(file_[at]) | uint32_t(file_[at + 1]) << 8 | uint32_t(file_[at + 2]) << 16 |
               uint32_t(file_[at + 3]) << 24;
    }
    const uint8_t* bytes(size_t at) const { return file_.data() + at; }
    size_t size() const { return file_.size(); }

    // The chunk whose header is at `at`, which must lie inside a parent
    // ending at `parent_end` (at <= parent_end).
    bool chunk_at(size_t at, size_t parent_end, Chunk& chunk) const {
        // Compared by subtraction, so a huge length cannot overflow a sum. The minimum of 6 also
        // guarantees that a walk moves forward. With at = 60 and parent_end = 100, length 40 fits
        // and 41 does not.
        if (parent_end - at < kChunkHeaderSize) return false;
        uint32_t length = u32(at + 2);
        if (length < kChunkHeaderSize || length > parent_end - at) return false;
        chunk = {u16(at), at, at + length};
        return true;
    }

    // Visits the chunks that fill begin .. end one after another; fails when
    // one does not fit or the visitor fails.
    template <typename Visit> bool for_each_chunk(size_t begin, size_t end, Visit&& visit) const {
        // An empty range succeeds; one to five bytes left over at the end hold no header and fail.
        for (size_t at = begin; at < end;) {
            Chunk chunk;
            if (!chunk_at(at, end, chunk) || !visit(chunk)) return false;
            at = chunk.end;
        }
        return true;
    }

    bool check_chunks(size_t begin, size_t end) const {
        return for_each_chunk(begin, end, [](const Chunk&) { return true; });
    }

  private:
    std::span<const uint8_t> file_;
};

// Reads one file's objects, handing every vertex and face list to the sink.
template <typename Sink> class ObjectWalk {
  public:
    ObjectWalk(std::span<const uint8_t> file, Sink& sink) : walk_(file), sink_(sink) {}

    bool run() {
        const size_t size = walk_.size();
        if (size < kChunkHeaderSize || walk_.u16(0) != kMainChunk || walk_.u32(2) != size)
            return false;
        bool editor_found = false;
        bool ok = walk_.for_each_chunk(kChunkHeaderSize, size, [&](const Chunk& chunk) {
            // Once the editor chunk has been seen, objects standing beside it are read too; before
            // it they are passed over, and a second editor chunk is skipped.
            if (editor_found) return chunk.id != kObjectChunk || read_object(chunk);
            if (chunk.id != kEditorChunk) return true;
            editor_found = true;
            return walk_.for_each_chunk(
                chunk.begin + kChunkHeaderSize, chunk.end,
                [&](const Chunk& inner) { return inner.id != kObjectChunk || read_object(inner); });
        });
        return ok && editor_found;
    }

  private:
    bool read_object(const Chunk& object) {
        // the NUL-terminated name comes before the sub-chunks
        size_t name = object.begin + kChunkHeaderSize;
        // The search stops at the object's end. For an object at 100 the name starts at 106, and
        // "Box" with its NUL puts the first sub-chunk at 110.
        const void* nul = std::memchr(walk_.bytes(name), 0, object.end - name);
        if (!nul) return false;
        size_t after_name = size_t(static_cast<const uint8_t*>(nul) - walk_.bytes(0)) + 1;
        bool mesh_read = false;
        return walk_.for_each_chunk(after_name, object.end, [&](const Chunk& chunk) {
            // Only the first mesh of an object is read, and an object without one is no error.
            if (mesh_read || chunk.id != kMeshChunk) return true;
            mesh_read = true;
            return read_mesh(chunk);
        });
    }

    bool read_mesh(const Chunk& mesh) {
        Chunk vertex_list{0, 0, 0}, face_list{0, 0, 0};
        bool ok =
            walk_.for_each_chunk(mesh.begin + kChunkHeaderSize, mesh.end, [&](const Chunk& chunk) {
                // The lists are only noted here, as the face list may come first and its check
                // needs the vertex count. An end of 0 means not found, since a real chunk ends
                // past its 6-byte header; later duplicates are ignored.
                if (chunk.id == kVertexListChunk && !vertex_list.end) vertex_list = chunk;
                if (chunk.id == kFaceListChunk && !face_list.end) face_list = chunk;
                return true;
            });
        if (!ok || !vertex_list.end || !face_list.end) return false;
        uint32_t vertex_count = 0;
        if (!read_vertices(vertex_list, vertex_count) || !read_faces(face_list, vertex_count))
            return false;
        // Moves on only after this object's faces have used the old base.
        vertex_base_ += vertex_count;
        return true;
    }

    // u16 count, then the records; sub-chunks may fill the rest of the chunk.
    bool read_list_head(const Chunk& list, size_t record_size, uint32_t& count, size_t& records) {
        // For a list at 200 the count is at 206 and the records start at 208; ten vertices then
        // end at 328, and what follows must be whole chunks up to the end.
        records = list.begin + kChunkHeaderSize + 2;
        if (records > list.end) return false;
        count = walk_.u16(list.begin + kChunkHeaderSize);
        if (count * record_size > list.end - records) return false;
        return walk_.check_chunks(records + count * record_size, list.end);
    }

    bool read_vertices(const Chunk& list, uint32_t& count) {
        size_t records = 0;
        if (!read_list_head(list, kVertexRecordSize, count, records)) return false;
        const uint8_t* p = walk_.bytes(records);
        for (size_t i = 0; i < size_t(count) * 3; ++i) {
            float f;
            // Copied rather than cast, because a record may start at an address not aligned for
            // float.
            std::memcpy(&f, p + 4 * i, 4);
            if (!std::isfinite(f)) return false;
        }
        return sink_.vertices(p, count);
    }

    bool read_faces(const Chunk& list, uint32_t vertex_count) {
        uint32_t count = 0;
        size_t records = 0;
        if (!read_list_head(list, kFaceRecordSize, count, records)) return false;
        for (uint32_t j = 0; j < count; ++j) {
            size_t at = records + j * kFaceRecordSize;
            // Tested against this object's own count, before the base is added; the flags word at
            // + 6 is left alone.
            if (walk_.u16(at) >= vertex_count || walk_.u16(at + 2) >= vertex_count ||
                walk_.u16(at + 4) >= vertex_count)
                return false;
        }
        return sink_.faces(walk_.bytes(records), count, vertex_base_);
    }

    ChunkWalk walk_;
    Sink& sink_;
    uint32_t vertex_base_ = 0; // vertices of the earlier objects; a file of at most 4 GiB
                               // holds fewer than 2^32
};

// Keeps the counted totals within the int32_t fields of ObjectCounts.
constexpr uint64_t kMaxTotal = uint64_t(std::numeric_limits<int32_t>::max());

struct CountSink {
    uint64_t vertices_total = 0, faces_total = 0;
    bool vertices(const uint8_t*, uint32_t count) {
        vertices_total += count;
        return vertices_total <= kMaxTotal;
    }
    bool faces(const uint8_t*, uint32_t count, uint32_t) {
        faces_total += count;
        return faces_total <= kMaxTotal;
    }
};

struct StoreSink {
    std::span<Vec3> destination_vertices;
    std::span<Face> destination_faces;
    size_t vertices_total = 0, faces_total = 0;

    bool vertices(const uint8_t* records, uint32_t count) {
        // vertices_total never exceeds the span's size, so the difference cannot wrap.
        if (count > destination_vertices.size() - vertices_total) return false;
        if (count == 0) return true; // the destination may be empty, without storage
        // the records are the in-memory layout of Vec3 on a little-endian machine
        std::memcpy(destination_vertices.data() + vertices_total, records,
                    size_t(count) * kVertexRecordSize);
        vertices_total += count;
        return true;
    }
    bool faces(const uint8_t* records, uint32_t count, uint32_t base) {
        if (count > destination_faces.size() - faces_total) return false;
        Face* out = destination_faces.data() + faces_total;
        // With base 8, a record 0 1 2 becomes the face 8 9 10.
        for (uint32_t j = 0; j < count; ++j, records += kFaceRecordSize) {
            // A, B, C as u16; the flags word is dropped
            out[j] = {base + uint32_t(records[0] | records[1] << 8),
                      base + uint32_t(records[2] | records[3] << 8),
                      base + uint32_t(records[4] | records[5] << 8)};
        }
        faces_total += count;
        return true;
    }
};

} // namespace

bool count_3ds_object(std::span<const uint8_t> file, ObjectCounts& totals) {
    CountSink sink;
    if (!ObjectWalk<CountSink>(file, sink).run()) return false;
    totals = {int32_t(sink.vertices_total), int32_t(sink.faces_total)};
    return true;
}

bool read_3ds_object(std::span<const uint8_t> file, std::span<Vec3> vertices, std::span<Face> faces,
                     ObjectCounts& totals) {
    // The spans may be partly filled when the walk fails later on; `totals` changes only on
    // success.
    StoreSink sink{vertices, faces};
    if (!ObjectWalk<StoreSink>(file, sink).run()) return false;
    totals = {int32_t(sink.vertices_total), int32_t(sink.faces_total)};
    return true;
}
