/*
 * Renumbers vertices in one pass with a hash map from position bits to new index, then rewrites
 * the faces through a table from old index to new.
 */
#include "io/position_join.h"

#include <cstring>
#include <unordered_map>

namespace {

// Compared by bits, not as floats, so that equality and hash agree and a NaN equals another with
// the same bits.
struct PositionKey {
    uint32_t bits[3];
    bool operator==(const PositionKey& other) const {
        return bits[0] == other.bits[0] && bits[1] == other.bits[1] && bits[2] == other.bits[2];
    }
};

struct PositionHash {
    size_t operator()(const PositionKey& key) const {
        uint64_t h = key.bits[0];
        h = h * 0x9E3779B97F4A7C15ull ^ key.bits[1];
        h = h * 0x9E3779B97F4A7C15ull ^ key.bits[2];
        return size_t(h ^ (h >> 29));
    }
};

uint32_t bits_of(float value) {
    if (value == 0.0f) value = 0.0f; // -0 joins 0
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    return bits;
}

} // namespace

void join_identical_positions(MeshData& mesh) {
    std::unordered_map<PositionKey, uint32_t, PositionHash> first_of;
    first_of.reserve(mesh.vertices.size());
    std::vector<uint32_t> new_index(mesh.vertices.size());
    std::vector<Vec3> joined;
    // Positions P Q P R give joined P Q R and new_index 0 1 0 2.
    for (size_t i = 0; i < mesh.vertices.size(); ++i) {
        const Vec3& v = mesh.vertices[i];
        const PositionKey key{{bits_of(v.x), bits_of(v.y), bits_of(v.z)}};
        auto [at, added] = first_of.try_emplace(key, uint32_t(joined.size()));
        if (added) joined.push_back(v);
        new_index[i] = at->second;
    }
    // Each face index has to be below the old vertex count on entry.
    for (Face& f : mesh.faces) f = {new_index[f.a], new_index[f.b], new_index[f.c]};
    mesh.vertices.swap(joined);
}
