#pragma once
// Undo and redo of changes to the object. Before a change the whole object is
// copied (counts, vertices, faces, edges, face and vertex normals, the merged
// vertex count, the current Bezier patch set with its control points); if the
// change altered it, the copy goes onto the undo list.
// Undo swaps the copy with the scene's object, which goes onto the redo list,
// and the other way round for redo. Texture coordinates are computed anew for
// the restored object, by the mapping in force then.
//
// The copies of both lists together stay within a budget of bytes: the oldest
// undo steps are dropped first; a change whose copy alone is larger than the
// budget, or that cannot be copied for lack of memory, empties both lists.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/scene.h"

inline constexpr size_t kUndoBudgetBytes = size_t(256) << 20; // 256 MiB

// One object as it was.
struct ObjectCopy {
    int32_t vertex_count = 0, face_count = 0, edge_count = 0, merged_vertex_count = 0;
    AlignedBuffer<Vec3> vertices;
    AlignedBuffer<Face> faces;
    AlignedBuffer<Edge> edges;
    AlignedBuffer<Vec3> face_normals;
    AlignedBuffer<Vec3> vertex_normals;
    int bezier_current = -1;
    std::vector<Vec3> bezier_points; // of set bezier_current

    size_t bytes() const;
};

class UndoHistory {
  public:
    explicit UndoHistory(size_t budget_bytes = kUndoBudgetBytes) : budget_(budget_bytes) {}

    // Copies the scene's object before a change. Returns false, having
    // emptied both lists, when the copy cannot be had; the change may still
    // go ahead.
    bool begin_change(const Scene& scene);
    // After the change: the copy becomes the newest undo step (and the redo
    // list is emptied) when the object differs from it, else it is dropped.
    // Returns true when a step was recorded.
    bool end_change(const Scene& scene);

    // Puts back the object before the newest undo step, or the one after the
    // newest redo step. Clears the edit selection; `mapping` is the
    // "tex. mapp." state for the texture coordinates. Returns false when there
    // is no step, or when the view arrays for the restored counts cannot be
    // had ("Memory fail." has then been shown and nothing changed).
    bool undo(Scene& scene, int mapping);
    bool redo(Scene& scene, int mapping);

    size_t undo_steps() const { return undo_.size(); }
    size_t redo_steps() const { return redo_.size(); }
    size_t bytes_held() const;

  private:
    bool step(Scene& scene, int mapping, std::vector<ObjectCopy>& from,
              std::vector<ObjectCopy>& to);
    void trim();
    void clear();

    size_t budget_;
    std::optional<ObjectCopy> pending_;
    std::vector<ObjectCopy> undo_; // oldest first
    std::vector<ObjectCopy> redo_; // oldest first, the next redo last
};
