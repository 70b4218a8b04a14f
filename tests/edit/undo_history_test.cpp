/*
 * Checks that changes to a scene can be taken back and done again without losing a bit. A test
 * alters the scene between begin_change and end_change; the pair becomes a step only if the object
 * differs afterwards, and undo and redo move the scene along these steps. Objects are compared as
 * one string of bytes. The last tests limit the history by a byte budget and refuse allocations,
 * after which the object must still be whole.
 */
#include "edit/undo_history.h"

#include <gtest/gtest.h>

#include "core/failure_gate.h"
#include "edit/edit_fixture.h"
#include "mesh/prepare_object.h"

namespace {

// The object's arrays as bytes, to compare objects bit for bit.
std::vector<uint8_t> object_bytes(const Scene& s) {
    std::vector<uint8_t> out;
    const auto add = [&](const void* p, size_t n) {
        const uint8_t* b = static_cast<const uint8_t*>(p);
        out.insert(out.end(), b, b + n);
    };
    // The four counts go in first, so arrays of different lengths cannot pass for the same object.
    // The view arrays are left out, since a frame computes them anew.
    add(&s.vertex_count, 4);
    add(&s.face_count, 4);
    add(&s.edge_count, 4);
    add(&s.merged_vertex_count, 4);
    add(s.vertices.data(), 12 * size_t(s.vertex_count));
    add(s.faces.data(), 12 * size_t(s.face_count));
    add(s.edges.data(), 8 * size_t(s.edge_count));
    add(s.face_normals.data(), 12 * size_t(s.face_count));
    add(s.vertex_normals.data(), 12 * size_t(s.vertex_count));
    add(s.tex_coords.data(), 4 * size_t(s.vertex_count));
    return out;
}

// A change to another object: the first face dropped, the counts smaller.
void drop_first_face(Scene& s) {
    // The faces move down over themselves, which std::copy allows because the destination begins
    // before the source. The count is lowered before prepare_object, so that it works on the one
    // face left of two.
    std::copy(&s.faces[1], &s.faces[size_t(s.face_count)], &s.faces[0]);
    s.face_count -= 1;
    prepare_object(s, 0, false);
}

// Prepares the object once up front, so that preparing it again changes nothing;
// ChangeThatAltersNothingIsNoStep depends on that.
struct UndoFixture : EditFixture {
    UndoFixture() { prepare_object(scene, 0, false); }
};

} // namespace

TEST(UndoHistory, UndoPutsBackTheObjectBitForBitAndRedoDoesTheChangeAgain) {
    UndoFixture t;
    UndoHistory history;
    const std::vector<uint8_t> before = object_bytes(t.scene);
    ASSERT_TRUE(history.begin_change(t.scene));
    drop_first_face(t.scene);
    ASSERT_TRUE(history.end_change(t.scene));
    const std::vector<uint8_t> after = object_bytes(t.scene);
    t.scene.edit_state.selected_face = 2; // held across the undo

    ASSERT_TRUE(history.undo(t.scene, 0));
    EXPECT_EQ(object_bytes(t.scene), before);
    // The held id counted the faces of the object that was replaced, so it may not outlive the
    // undo.
    EXPECT_EQ(t.scene.edit_state.selected_face, 0u);
    EXPECT_FALSE(history.undo(t.scene, 0)); // nothing older
    t.frame(kEditMeshFace);                 // the view arrays hold the restored object
    ASSERT_TRUE(history.redo(t.scene, 0));
    EXPECT_EQ(object_bytes(t.scene), after);
    EXPECT_FALSE(history.redo(t.scene, 0));
    t.frame(kEditMeshFace);
}

TEST(UndoHistory, ChangeThatAltersNothingIsNoStep) {
    UndoFixture t;
    UndoHistory history;
    history.begin_change(t.scene);
    prepare_object(t.scene, 0, false); // the same object again
    // end_change has to compare contents: a change was begun and arrays were rewritten, but with
    // the same values.
    EXPECT_FALSE(history.end_change(t.scene));
    EXPECT_EQ(history.undo_steps(), 0u);
}

TEST(UndoHistory, NewChangeEmptiesTheRedoList) {
    UndoFixture t;
    UndoHistory history;
    for (int i = 0; i < 2; ++i) {
        history.begin_change(t.scene);
        t.scene.vertices[0].x += 0.25f;
        history.end_change(t.scene);
    }
    history.undo(t.scene, 0);
    ASSERT_EQ(history.redo_steps(), 1u);
    history.begin_change(t.scene);
    t.scene.vertices[1].y += 0.25f;
    history.end_change(t.scene);
    EXPECT_EQ(history.redo_steps(), 0u);
    // Two steps less the one undone, plus the new one.
    EXPECT_EQ(history.undo_steps(), 2u);
}

TEST(UndoHistory, OldestStepsGiveWayToTheBudget) {
    UndoFixture t;
    UndoHistory measure;
    measure.begin_change(t.scene);
    t.scene.vertices[0].x += 1.0f;
    measure.end_change(t.scene);
    // These changes leave the counts alone, so the bytes of one step serve as the unit for the
    // budgets below.
    const size_t one = measure.bytes_held();

    // Room for two and a half steps keeps 2 of the four changes, room for exactly one keeps 1, and
    // a byte less keeps none, so even the newest step goes if it does not fit alone.
    const struct {
        size_t budget;
        size_t steps;
    } cases[] = {{5 * one / 2, 2}, {one, 1}, {one - 1, 0}};
    for (const auto& c : cases) {
        UndoHistory history(c.budget);
        for (int i = 0; i < 4; ++i) {
            history.begin_change(t.scene);
            t.scene.vertices[0].x += 1.0f;
            history.end_change(t.scene);
        }
        EXPECT_EQ(history.undo_steps(), c.steps) << c.budget;
        EXPECT_LE(history.bytes_held(), c.budget);
        // the steps kept are the newest: undoing them all leaves vertex 0
        // c.steps to the left
        const float now = t.scene.vertices[0].x;
        while (history.undo(t.scene, 0)) {
        }
        EXPECT_NEAR(t.scene.vertices[0].x, now - float(c.steps), 1e-5f);
        // The scene is shared by the cases, so the vertex goes back to where it was before the
        // undos.
        t.scene.vertices[0].x = now;
    }
}

TEST(UndoHistory, MemoryFailureKeepsTheObjectAsItIs) {
    UndoFixture t;
    MemoryFailCounter host;
    t.scene.host = &host;
    UndoHistory history;
    const auto change = [&] {
        history.begin_change(t.scene);
        t.scene.vertices[0].x += 1.0f;
        return history.end_change(t.scene);
    };
    ASSERT_TRUE(change());
    {
        // no copy: the change goes ahead without a step, and the older steps go
        const ScopedAllocationGate gate(refuse_from(0));
        EXPECT_FALSE(history.begin_change(t.scene));
        t.scene.vertices[0].x += 1.0f;
        EXPECT_FALSE(history.end_change(t.scene));
    }
    // The unrecorded change leaves a gap between the older steps and the present object, so they
    // can no longer be undone correctly.
    EXPECT_EQ(history.undo_steps(), 0u);
    ASSERT_TRUE(change());
    const std::vector<uint8_t> now = object_bytes(t.scene);
    {
        // no view arrays for the object to come back: nothing changes
        const ScopedAllocationGate gate(refuse_from(0));
        // The memory must be obtained before the object is touched, or a refusal would leave it
        // half replaced.
        EXPECT_FALSE(history.undo(t.scene, 0));
    }
    EXPECT_EQ(object_bytes(t.scene), now);
    EXPECT_GT(host.memory_fails, 0);
    // The failed undo keeps its step, so the same call succeeds once the gate is gone.
    EXPECT_EQ(history.undo_steps(), 1u);
    EXPECT_TRUE(history.undo(t.scene, 0));
}
