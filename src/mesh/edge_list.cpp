#include "mesh/edge_list.h"

#include <vector>

namespace {

// An edge as one 64-bit key, first index high: key order is the list's order.
uint64_t edge_key(uint32_t i, uint32_t j) {
    return i <= j ? (uint64_t(i) << 32) | j : (uint64_t(j) << 32) | i;
}

constexpr int kDigitBits = 16;
constexpr int kDigits = 64 / kDigitBits;
constexpr size_t kBuckets = size_t(1) << kDigitBits;

// Least-significant-digit radix sort of keys[0..n), using scratch of the same
// size; passes whose digit is the same for every key are skipped. The sorted
// keys end in whichever of the two arrays the last pass wrote: returns it.
uint64_t* radix_sort(uint64_t* keys, uint64_t* scratch, size_t n) {
    std::vector<uint32_t> counts(kDigits * kBuckets, 0);
    for (size_t i = 0; i < n; ++i) {
        for (int d = 0; d < kDigits; ++d) {
            ++counts[size_t(d) * kBuckets + ((keys[i] >> (d * kDigitBits)) & (kBuckets - 1))];
        }
    }
    uint64_t* from = keys;
    uint64_t* to = scratch;
    for (int d = 0; d < kDigits; ++d) {
        uint32_t* count = &counts[size_t(d) * kBuckets];
        const uint64_t digit0 = (from[0] >> (d * kDigitBits)) & (kBuckets - 1);
        if (count[digit0] == n) continue; // one digit value: the order stays
        uint32_t offset = 0;
        for (size_t b = 0; b < kBuckets; ++b) {
            const uint32_t c = count[b];
            count[b] = offset;
            offset += c;
        }
        for (size_t i = 0; i < n; ++i) {
            to[count[(from[i] >> (d * kDigitBits)) & (kBuckets - 1)]++] = from[i];
        }
        std::swap(from, to);
    }
    return from;
}

// After "Memory fail.": no edges.
void end_without_edges(Scene& scene) {
    scene.edge_count = 0;
    scene_blank_progress(scene);
}

} // namespace

void build_edge_list(Scene& scene) {
    scene_progress(scene, "Calculating edges ..");
    const size_t faces = size_t(scene.face_count > 0 ? scene.face_count : 0);
    const size_t n = 3 * faces;
    if (scene.edges.capacity() < n && !allocate_or_report(scene, scene.edges, 24 * faces + 65536)) {
        end_without_edges(scene);
        return;
    }
    AlignedBuffer<uint64_t> keys, scratch;
    if (!allocate_or_report(scene, keys, 8 * n) || !allocate_or_report(scene, scratch, 8 * n)) {
        end_without_edges(scene);
        return;
    }
    // the directed edges (A, B), (B, C), (C, A) of every face, smaller index first
    for (size_t f = 0; f < faces; ++f) {
        const Face& face = scene.faces[f];
        keys[3 * f] = edge_key(face.a, face.b);
        keys[3 * f + 1] = edge_key(face.b, face.c);
        keys[3 * f + 2] = edge_key(face.c, face.a);
    }
    const uint64_t* sorted = n ? radix_sort(keys.data(), scratch.data(), n) : keys.data();
    size_t count = 0;
    for (size_t i = 0; i < n; ++i) {
        if (i + 1 < n && sorted[i] == sorted[i + 1]) continue; // keep the last of a run
        scene.edges[count++] = {uint32_t(sorted[i] >> 32), uint32_t(sorted[i])};
    }
    scene.edge_count = int32_t(count);
    scene_blank_progress(scene);
}
