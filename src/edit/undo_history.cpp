/*
 * Keeps whole copies of the object and moves between them by exchanging one with the scene.
 * begin_change fills pending_, the caller alters the scene, and end_change compares the two and
 * files the copy only if they differ. Undo and redo are the same step with the two lists in
 * opposite roles, so an object leaving the scene becomes the step that brings it back. Both lists
 * share one byte budget, enforced after each push.
 */
#include "edit/undo_history.h"

#include <algorithm>
#include <cstring>
#include <numeric>

#include "edit/selection.h"
#include "mesh/tex_coords.h"

namespace {

// The bytes of a buffer's first `count` elements, never more than it holds.
template <typename T> size_t used_bytes(const AlignedBuffer<T>& buffer, int32_t count) {
    // A negative count is raised to 0 before the cast, which would otherwise turn it into a huge
    // size.
    return std::min(size_t(std::max(count, 0)) * sizeof(T), buffer.bytes());
}

// Copies the full buffer, not just the used elements, so a restored object has the same room as
// before. An empty source counts as success.
template <typename T> bool copy_buffer(const AlignedBuffer<T>& from, AlignedBuffer<T>& to) {
    to.release();
    if (from.empty()) return true;
    if (!to.allocate(from.bytes())) return false;
    std::memcpy(to.data(), from.data(), from.bytes());
    return true;
}

// Compares bytes, not float values: 0.0 and -0.0 count as a change. Elements beyond the count are
// ignored.
template <typename T>
bool same_elements(const AlignedBuffer<T>& a, const AlignedBuffer<T>& b, int32_t count) {
    const size_t n = used_bytes(a, count);
    return n == used_bytes(b, count) && (n == 0 || std::memcmp(a.data(), b.data(), n) == 0);
}

bool same_points(const std::vector<Vec3>& a, std::span<const Vec3> b) {
    return a.size() == b.size() &&
           (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(Vec3)) == 0);
}

// Stops at the first buffer that cannot be allocated and leaves the copy partly filled, so the
// caller must discard it on false.
bool capture(const Scene& scene, ObjectCopy& copy) {
    copy.vertex_count = scene.vertex_count;
    copy.face_count = scene.face_count;
    copy.edge_count = scene.edge_count;
    copy.merged_vertex_count = scene.merged_vertex_count;
    copy.bezier_current = scene.bezier.current;
    const std::span<const Vec3> points = bezier_points(scene.bezier);
    copy.bezier_points.assign(points.begin(), points.end());
    return copy_buffer(scene.vertices, copy.vertices) && copy_buffer(scene.faces, copy.faces) &&
           copy_buffer(scene.edges, copy.edges) &&
           copy_buffer(scene.face_normals, copy.face_normals) &&
           copy_buffer(scene.vertex_normals, copy.vertex_normals);
}

// The counts are compared first, so the copy's counts can then serve for both sides in the element
// comparisons.
bool same_object(const ObjectCopy& copy, const Scene& scene) {
    return copy.vertex_count == scene.vertex_count && copy.face_count == scene.face_count &&
           copy.edge_count == scene.edge_count &&
           copy.merged_vertex_count == scene.merged_vertex_count &&
           copy.bezier_current == scene.bezier.current &&
           same_points(copy.bezier_points, bezier_points(scene.bezier)) &&
           same_elements(copy.vertices, scene.vertices, copy.vertex_count) &&
           same_elements(copy.faces, scene.faces, copy.face_count) &&
           same_elements(copy.edges, scene.edges, copy.edge_count) &&
           same_elements(copy.face_normals, scene.face_normals, copy.face_count) &&
           same_elements(copy.vertex_normals, scene.vertex_normals, copy.vertex_count);
}

// Exchanges the current patch set and its points with the copy's; the other
// sets keep theirs.
void swap_bezier_set(BezierState& bezier, ObjectCopy& copy) {
    const std::span<const Vec3> current = bezier_points(bezier);
    // The points are copied out before the assignment below, which can replace the very points the
    // span refers to when both sides name the same set.
    std::vector<Vec3> points(current.begin(), current.end());
    const int set = bezier.current;
    bezier.current = copy.bezier_current;
    // A negative index means no current set, so there is no place to put points.
    if (bezier.current >= 0) bezier.sets[bezier.current].points = std::move(copy.bezier_points);
    copy.bezier_current = set;
    copy.bezier_points = std::move(points);
}

// Exchanges the scene's object with the copy.
void swap_object(Scene& scene, ObjectCopy& copy) {
    std::swap(scene.vertex_count, copy.vertex_count);
    std::swap(scene.face_count, copy.face_count);
    std::swap(scene.edge_count, copy.edge_count);
    std::swap(scene.merged_vertex_count, copy.merged_vertex_count);
    scene.vertices.swap(copy.vertices);
    scene.faces.swap(copy.faces);
    scene.edges.swap(copy.edges);
    scene.face_normals.swap(copy.face_normals);
    scene.vertex_normals.swap(copy.vertex_normals);
    swap_bezier_set(scene.bezier, copy);
}

// Fresh view arrays and texture coordinates for the copy's counts, made apart
// from the scene so that a failure changes nothing.
bool allocate_view_arrays(const Scene& scene, const ObjectCopy& copy, Scene& fresh) {
    fresh.host = scene.host;
    fresh.vertex_count = copy.vertex_count;
    fresh.face_count = copy.face_count;
    return allocate_scene_arrays(fresh, true);
}

// The scene's former view arrays end up in fresh and go away with it when step returns.
void install_view_arrays(Scene& scene, Scene& fresh) {
    scene.view_face_normals.swap(fresh.view_face_normals);
    scene.view_normals.swap(fresh.view_normals);
    scene.view_vertices.swap(fresh.view_vertices);
    scene.tex_coords.swap(fresh.tex_coords);
}

} // namespace

size_t ObjectCopy::bytes() const {
    return vertices.bytes() + faces.bytes() + edges.bytes() + face_normals.bytes() +
           vertex_normals.bytes() + sizeof(Vec3) * bezier_points.size();
}

bool UndoHistory::begin_change(const Scene& scene) {
    // A copy left over from an earlier begin_change without its end_change is discarded here.
    pending_.emplace();
    if (capture(scene, *pending_)) return true;
    pending_.reset();
    // Without this copy the coming change would be missing from the chain of states, and an older
    // step would jump across it, so the history starts over.
    clear();
    return false;
}

bool UndoHistory::end_change(const Scene& scene) {
    if (!pending_) return false;
    const bool changed = !same_object(*pending_, scene);
    if (changed) {
        undo_.push_back(std::move(*pending_));
        // The redo steps led on from the object that this change has just replaced. Clearing them
        // before trim also leaves their bytes to the undo list.
        redo_.clear();
        trim();
    }
    pending_.reset();
    return changed;
}

bool UndoHistory::undo(Scene& scene, int mapping) {
    return step(scene, mapping, undo_, redo_);
}

bool UndoHistory::redo(Scene& scene, int mapping) {
    return step(scene, mapping, redo_, undo_);
}

size_t UndoHistory::bytes_held() const {
    const auto add = [](size_t sum, const ObjectCopy& c) { return sum + c.bytes(); };
    return std::accumulate(undo_.begin(), undo_.end(), size_t(0), add) +
           std::accumulate(redo_.begin(), redo_.end(), size_t(0), add);
}

// With A changed to B, the undo list holds A and the scene B. The swap puts A in the scene and
// leaves B in target, which then moves to the other list for redo.
bool UndoHistory::step(Scene& scene, int mapping, std::vector<ObjectCopy>& from,
                       std::vector<ObjectCopy>& to) {
    if (from.empty()) return false;
    ObjectCopy& target = from.back();
    Scene fresh;
    // The allocation that can fail comes before the swap, so on failure the scene and both lists
    // are still untouched.
    if (!allocate_view_arrays(scene, target, fresh)) return false;
    swap_object(scene, target);
    install_view_arrays(scene, fresh);
    if (scene.tex_coords.capacity() >= size_t(std::max(scene.vertex_count, 0)))
        compute_tex_coords(scene, mapping);
    // The selected ids refer to elements of the object that has just left the scene.
    clear_selection(scene.edit_state);
    // target refers into from, so it must be moved out before pop_back destroys it.
    to.push_back(std::move(target));
    from.pop_back();
    trim();
    return true;
}

// Drops from the front, undo steps before redo steps, and sums the sizes again after each removal.
// With a budget of 100 and undo copies of 60 and 50, the 60 goes and the 50 stays.
void UndoHistory::trim() {
    while (bytes_held() > budget_ && !undo_.empty()) undo_.erase(undo_.begin());
    while (bytes_held() > budget_ && !redo_.empty()) redo_.erase(redo_.begin());
}

void UndoHistory::clear() {
    undo_.clear();
    redo_.clear();
}
