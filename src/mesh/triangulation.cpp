/*
 * Splits each face whose three edge midpoints all lie inside a screen area into four, and keeps
 * the other faces whole. One pass over the edges computes and tests the midpoints, and a second
 * over the faces reads those flags, so the first must be complete before the second starts.
 * Workers write only to their own range of edges or faces, and a final serial pass closes the
 * gaps. The edge list has to be current and sorted by a, then b, with the smaller index in a.
 */
#include "mesh/triangulation.h"

#include <algorithm>
#include <cmath>

#include "core/scene_span.h"
#include "core/vector_ops.h"
#include "core/worker_pool.h"

namespace {

constexpr int kWorkers = 4;
constexpr uint32_t kNoEdge = 0xFFFFFFFF;

struct AreaBounds {
    float x_low, x_high, y_low, y_high;
    bool near_only;
};

// The two corners may come in either order: (200, 50) and (100, 80) give x 100 to 200 and y 50 to
// 80.
AreaBounds bounds_of(const SplitArea& area) {
    return {std::min(area.corner_a[0], area.corner_b[0]),
            std::max(area.corner_a[0], area.corner_b[0]),
            std::min(area.corner_a[1], area.corner_b[1]),
            std::max(area.corner_a[1], area.corner_b[1]), area.near_only};
}

// The low bounds are exclusive and the high ones inclusive, so an area of zero width or height
// holds nothing. With near_only the sign bit of z decides, which lets -0.0 pass but not +0.0.
bool inside(const AreaBounds& b, const Vec3& p) {
    return b.x_low < p.x && p.x <= b.x_high && b.y_low < p.y && p.y <= b.y_high &&
           (!b.near_only || std::signbit(p.z));
}

// The position of edge (i, j), either way round, in the sorted edge list.
uint32_t find_edge(std::span<const Edge> edges, uint32_t i, uint32_t j) {
    const Edge key = i <= j ? Edge{i, j} : Edge{j, i};
    const auto less = [](const Edge& l, const Edge& r) {
        return l.a != r.a ? l.a < r.a : l.b < r.b;
    };
    const auto it = std::lower_bound(edges.begin(), edges.end(), key, less);
    if (it == edges.end() || it->a != key.a || it->b != key.b) return kNoEdge;
    return uint32_t(it - edges.begin());
}

struct SplitJob {
    const Face* faces;
    Face* slots; // four a face
    std::span<const Edge> edges;
    const uint8_t* edge_inside; // one flag an edge: its midpoint is inside
    uint32_t first_midpoint;    // vertex_count: the index of edge 0's midpoint
};

// Worker k's share of the faces: four faces for a split one, else the face
// and three empty slots.
void split_faces(const SplitJob& job, IndexRange range) {
    for (int f = range.begin; f < range.end; ++f) {
        const Face& face = job.faces[f];
        // Four fixed slots for every face let the workers write without sharing a counter.
        Face* out = job.slots + 4 * size_t(f);
        const uint32_t ab = find_edge(job.edges, face.a, face.b);
        const uint32_t bc = find_edge(job.edges, face.b, face.c);
        const uint32_t ac = find_edge(job.edges, face.a, face.c);
        // A face with an edge missing from the list has no midpoint to use there, so it stays
        // whole.
        if (ab == kNoEdge || bc == kNoEdge || ac == kNoEdge || !job.edge_inside[ab] ||
            !job.edge_inside[bc] || !job.edge_inside[ac]) {
            out[0] = face;
            out[1] = out[2] = out[3] = {0, 0, 0};
            continue;
        }
        // Midpoints follow the old vertices in edge order: with 8 vertices, edge 3 has its
        // midpoint at index 11. Faces sharing an edge thus share its midpoint vertex.
        const uint32_t m_ab = job.first_midpoint + ab, m_bc = job.first_midpoint + bc,
                       m_ac = job.first_midpoint + ac;
        // Three corner pieces and the middle one, all keeping the winding of the original face.
        out[0] = {face.a, m_ab, m_ac};
        out[1] = {m_ab, m_bc, m_ac};
        out[2] = {m_ab, face.b, m_bc};
        out[3] = {m_ac, m_bc, face.c};
    }
}

// Worker k's share of the edges: the midpoint and whether its view position
// lies inside the area.
void place_midpoints(Scene& scene, Vec3* midpoints, uint8_t* edge_inside, const AreaBounds& b,
                     IndexRange range) {
    const float cx = float(scene.view_center[0]), cy = float(scene.view_center[1]);
    for (int e = range.begin; e < range.end; ++e) {
        const Edge& edge = scene.edges[size_t(e)];
        const Vec3 a = scene.vertices[edge.a], c = scene.vertices[edge.b];
        midpoints[e] = c + (a - c) * 0.5f;
        Vec3 p;
        transform_points(&midpoints[e], &p, 1, scene.view_matrix);
        // The area is in screen coordinates, so the view center is added to x and y before the
        // test.
        edge_inside[e] = inside(b, {p.x + cx, p.y + cy, p.z});
    }
}

// Drops the slots whose three indices are all 0; returns the number kept.
int32_t compact_slots(Face* slots, size_t count) {
    size_t kept = 0;
    for (size_t i = 0; i < count; ++i) {
        const Face& s = slots[i];
        // A face such as {0, 1, 2} survives, since its indices OR to 3. A piece of a split face is
        // never all 0, because it names midpoints, whose indices start at vertex_count.
        if ((s.a | s.b | s.c) != 0) slots[kept++] = s;
    }
    return int32_t(kept);
}

} // namespace

bool triangulate_object(Scene& scene, const SplitArea& area) {
    scene_progress(scene, "Do triangulation ..");
    const int32_t vertex_count = scene.vertex_count, face_count = scene.face_count;
    const std::span<const Edge> edges = scene_array_prefix(scene.edges, scene.edge_count);
    // Every edge gets a vertex, even one whose faces stay whole, so midpoint indices follow from
    // edge numbers alone.
    const size_t new_vertices = size_t(vertex_count) + edges.size();
    const size_t slots = 4 * size_t(face_count);
    AlignedBuffer<Vec3> vertices;
    AlignedBuffer<Face> faces;
    AlignedBuffer<uint8_t> edge_inside;
    // All three buffers are had before the scene's arrays change, so a failure leaves the object
    // as it was.
    if (!allocate_or_report(scene, vertices, 12 * new_vertices + 20) ||
        !allocate_or_report(scene, faces, 12 * slots + 65536) ||
        !allocate_or_report(scene, edge_inside, edges.size())) {
        scene_blank_progress(scene);
        return false;
    }
    std::copy_n(scene.vertices.data(), vertex_count, vertices.data());
    const AreaBounds bounds = bounds_of(area);
    const int edge_total = int(edges.size());
    scene.workspace.pool.run(kWorkers, [&](int k) {
        place_midpoints(scene, vertices.data() + vertex_count, edge_inside.data(), bounds,
                        split_range(edge_total, kWorkers, k));
    });
    const SplitJob job = {scene.faces.data(), faces.data(), edges, edge_inside.data(),
                          uint32_t(vertex_count)};
    scene.workspace.pool.run(
        kWorkers, [&](int k) { split_faces(job, split_range(face_count, kWorkers, k)); });
    // Both passes read the old arrays, so the swap waits until they are done. The old buffers are
    // released on return.
    scene.vertices.swap(vertices);
    scene.faces.swap(faces);
    scene.face_count = compact_slots(scene.faces.data(), slots);
    scene.vertex_count = int32_t(new_vertices);
    scene_blank_progress(scene);
    return true;
}
