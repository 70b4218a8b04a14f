#include "mesh/remove_redundant_vertices.h"

#include <algorithm>
#include <cmath>

#include "core/scene_span.h"

namespace {

constexpr float kNormalTolerance = 0.00001f;
constexpr int32_t kNone = -1;

// Cell coordinates are limited to 21 bits, so that three make one 63-bit key.
// Limiting is monotonic: a point inside a box still falls in the box's range of
// cells, however far out both lie.
constexpr float kCellLow = -1048576.0f;
constexpr float kCellHigh = 1048575.0f;
constexpr uint64_t kEmptyKey = ~uint64_t(0);

// Cells are 2 t wide, so that the box (p - t, p + t] of a point meets at most
// two of them along each axis. The same rounded division serves the points and
// the box's ends, so that a point inside the box never falls in a cell outside
// the box's range.
uint32_t cell_of(float q, float cell_size) {
    const float c = std::clamp(std::floor(q / cell_size), kCellLow, kCellHigh);
    return uint32_t(int32_t(c) + 1048576);
}

uint64_t cell_key(uint32_t x, uint32_t y, uint32_t z) {
    return (uint64_t(x) << 42) | (uint64_t(y) << 21) | z;
}

bool finite_point(const Vec3& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// An open-addressing table from cell key to the first vertex of the cell's
// list of vertices still present.
class CellTable {
  public:
    bool allocate(Scene& scene, size_t vertices) {
        size_t size = 16;
        while (size < 2 * vertices) size *= 2;
        mask_ = size - 1;
        if (!allocate_or_report(scene, keys_, 8 * size) ||
            !allocate_or_report(scene, heads_, 4 * size))
            return false;
        for (size_t i = 0; i < size; ++i) keys_[i] = kEmptyKey;
        return true;
    }
    // The head slot of the cell, or nullptr when the cell holds no list yet.
    int32_t* find(uint64_t key) {
        for (size_t i = hash(key);; i = (i + 1) & mask_) {
            if (keys_[i] == key) return &heads_[i];
            if (keys_[i] == kEmptyKey) return nullptr;
        }
    }
    int32_t* find_or_add(uint64_t key) {
        for (size_t i = hash(key);; i = (i + 1) & mask_) {
            if (keys_[i] == key) return &heads_[i];
            if (keys_[i] == kEmptyKey) {
                keys_[i] = key;
                heads_[i] = kNone;
                return &heads_[i];
            }
        }
    }

  private:
    size_t hash(uint64_t key) const { return size_t((key * 0x9E3779B97F4A7C15ull) >> 20) & mask_; }
    AlignedBuffer<uint64_t> keys_;
    AlignedBuffer<int32_t> heads_;
    size_t mask_ = 0;
};

struct MergeInputs {
    const Vec3* positions;
    const Vec3* normals;         // with normal care, else nullptr
    std::span<const Edge> edges; // with normal care
    float tolerance;
};

bool normals_close(const Vec3& n, const Vec3& m) {
    const auto close = [](float a, float b) {
        return a - kNormalTolerance < b && b <= a + kNormalTolerance;
    };
    return close(n.x, m.x) && close(n.y, m.y) && close(n.z, m.z);
}

bool joined(std::span<const Edge> edges, uint32_t first, uint32_t second) {
    const Edge e = {first, second};
    return std::binary_search(edges.begin(), edges.end(), e, [](const Edge& l, const Edge& r) {
        return l.a != r.a ? l.a < r.a : l.b < r.b;
    });
}

// The merge pass: forward[j] becomes the vertex that took j over, j itself
// for a survivor. Each vertex's cell list links the vertices still present.
class MergePass {
  public:
    MergePass(const MergeInputs& in, uint32_t* forward, int32_t* next, int32_t* prev)
        : in_(in), forward_(forward), next_(next), prev_(prev) {}

    void run(CellTable& cells, size_t count) {
        const float t = in_.tolerance;
        const float size = 2.0f * t;
        for (size_t i = 0; i < count; ++i) {
            forward_[i] = uint32_t(i);
            const Vec3 p = in_.positions[i];
            if (!finite_point(p)) continue; // never within a box, nor holds one
            const Vec3 lo = {p.x - t, p.y - t, p.z - t};
            const Vec3 hi = {p.x + t, p.y + t, p.z + t};
            for (uint32_t cx = cell_of(lo.x, size); cx <= cell_of(hi.x, size); ++cx)
                for (uint32_t cy = cell_of(lo.y, size); cy <= cell_of(hi.y, size); ++cy)
                    for (uint32_t cz = cell_of(lo.z, size); cz <= cell_of(hi.z, size); ++cz)
                        if (int32_t* head = cells.find(cell_key(cx, cy, cz)))
                            take_over(head, uint32_t(i), lo, hi);
            link(cells.find_or_add(
                     cell_key(cell_of(p.x, size), cell_of(p.y, size), cell_of(p.z, size))),
                 int32_t(i));
        }
    }

  private:
    void take_over(int32_t* head, uint32_t i, const Vec3& lo, const Vec3& hi) {
        for (int32_t j = *head; j != kNone;) {
            const int32_t following = next_[j];
            const Vec3 q = in_.positions[j];
            if (lo.x < q.x && q.x <= hi.x && lo.y < q.y && q.y <= hi.y && lo.z < q.z &&
                q.z <= hi.z && normal_care_passes(uint32_t(j), i)) {
                unlink(head, j);
                forward_[j] = i;
            }
            j = following;
        }
    }
    bool normal_care_passes(uint32_t j, uint32_t i) const {
        if (!in_.normals) return true;
        return normals_close(in_.normals[i], in_.normals[j]) && joined(in_.edges, j, i);
    }
    void link(int32_t* head, int32_t i) {
        prev_[i] = kNone;
        next_[i] = *head;
        if (*head != kNone) prev_[*head] = i;
        *head = i;
    }
    void unlink(int32_t* head, int32_t j) {
        if (prev_[j] != kNone)
            next_[prev_[j]] = next_[j];
        else
            *head = next_[j];
        if (next_[j] != kNone) prev_[next_[j]] = prev_[j];
    }

    const MergeInputs& in_;
    uint32_t* forward_;
    int32_t* next_;
    int32_t* prev_;
};

// Renumbers the faces to the survivors (forward holds each vertex's survivor,
// number each survivor's new index), keeping those with three distinct
// indices. Returns the number kept.
int32_t compact_faces(Scene& scene, const uint32_t* forward, const uint32_t* number) {
    const int32_t faces = scene.face_count > 0 ? scene.face_count : 0;
    int32_t kept = 0;
    for (int32_t f = 0; f < faces; ++f) {
        const Face& face = scene.faces[size_t(f)];
        const Face mapped = {number[forward[face.a]], number[forward[face.b]],
                             number[forward[face.c]]};
        if (mapped.a == mapped.b || mapped.b == mapped.c || mapped.a == mapped.c) continue;
        scene.faces[size_t(kept++)] = mapped;
    }
    return kept;
}

} // namespace

void remove_redundant_vertices(Scene& scene, float tolerance, bool normal_care) {
    scene_progress(scene, "Remove redundant vertices ..");
    const size_t count = size_t(scene.vertex_count > 0 ? scene.vertex_count : 0);
    AlignedBuffer<uint32_t> forward, number;
    AlignedBuffer<int32_t> next, prev;
    CellTable cells;
    if (!allocate_or_report(scene, forward, 4 * count) ||
        !allocate_or_report(scene, number, 4 * count) ||
        !allocate_or_report(scene, next, 4 * count) ||
        !allocate_or_report(scene, prev, 4 * count) || !cells.allocate(scene, count)) {
        scene_blank_progress(scene);
        return;
    }
    const bool normals_ready = scene.vertex_normals.capacity() >= count;
    const MergeInputs in = {scene.vertices.data(),
                            normal_care ? (normals_ready ? scene.vertex_normals.data() : nullptr)
                                        : nullptr,
                            scene_array_prefix(scene.edges, scene.edge_count), tolerance};
    const bool merging =
        std::isfinite(tolerance) && tolerance > 0.0f && (!normal_care || normals_ready);
    if (merging) {
        MergePass(in, forward.data(), next.data(), prev.data()).run(cells, count);
    } else {
        for (size_t i = 0; i < count; ++i) forward[i] = uint32_t(i);
    }
    // resolve chains: a vertex's taker is later, so its survivor is known first
    for (size_t v = count; v-- > 0;) forward[v] = forward[forward[v]];
    uint32_t kept = 0;
    for (size_t v = 0; v < count; ++v) {
        if (forward[v] != v) continue;
        number[v] = kept;
        scene.vertices[kept++] = scene.vertices[v];
    }
    scene.face_count = compact_faces(scene, forward.data(), number.data());
    scene.vertex_count = int32_t(kept);
    scene_blank_progress(scene);
}
