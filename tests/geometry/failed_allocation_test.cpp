/*
 * Runs operations that build or rework an object while allocations are refused, and checks that
 * the tetrahedron loaded before survives and that the host hears of the failure. Setup allocates
 * too, so it has to finish before the gate closes.
 */
#include <gtest/gtest.h>

#include <functional>

#include "core/failure_gate.h"
#include "geometry/bezier_object.h"
#include "geometry/builtin_shapes.h"
#include "geometry/pipe_object.h"
#include "mesh/edge_list.h"
#include "mesh/remove_redundant_vertices.h"
#include "mesh/remove_unused_vertices.h"
#include "mesh/triangulation.h"

TEST(FailedAllocation, EveryOperationKeepsThePreviousObjectAndSaysMemoryFail) {
    const std::vector<std::pair<const char*, std::function<void(Scene&)>>> operations = {
        {"triangulate",
         [](Scene& s) {
             triangulate_object(s, {{-1e9f, -1e9f}, {1e9f, 1e9f}, false});
         }},
        {"unused", [](Scene& s) { s.vertex_count = remove_unused_vertices(s); }},
        {"redundant", [](Scene& s) { remove_redundant_vertices(s, 10.0f, false); }},
        {"heart", [](Scene& s) { load_heart_shape(s); }},
        {"bezier", [](Scene& s) { build_bezier_object(s, kBezierPot, 0.009f, 0); }},
        {"pipe", [](Scene& s) { build_pipe_object(s); }},
    };
    for (const auto& [name, operation] : operations) {
        // The host is declared before the scene that points to it, so it is destroyed after it.
        MemoryFailCounter host;
        Scene s;
        s.host = &host;
        load_bezier_sets(s.bezier);
        ASSERT_TRUE(load_tetrahedron_shape(s));
        build_edge_list(s);
        s.pipe_curve_buffer.allocate(12 * 8);
        s.pipe.curve_point_count = 8;
        s.pipe.curve_samples = 4;
        for (int i = 0; i < 8; ++i) s.pipe_curve_buffer[size_t(i)] = {float(i), float(i * i), 0};
        {
            // The inner block ends the refusal before the checks run.
            const ScopedAllocationGate gate(refuse_from(0));
            operation(s);
        }
        EXPECT_EQ(host.memory_fails > 0, true) << name;
        EXPECT_EQ(s.vertex_count, 4) << name;
        EXPECT_EQ(s.face_count, 4) << name;
        // Counts alone would not reveal overwritten arrays, so one vertex and one face are
        // compared as well.
        EXPECT_EQ(s.vertices[2].y, 1.0f) << name;
        EXPECT_EQ(s.faces[3].c, 3u) << name;
    }
}
