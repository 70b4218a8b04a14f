/*
 * Runs four mesh operations, each on a fresh cube, and checks what the user is shown meanwhile. A
 * recording host collects the events in order, and the whole list is compared, so an extra,
 * missing or misplaced event fails the test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "mesh/displacement.h"
#include "mesh/edge_list.h"
#include "mesh/remove_redundant_vertices.h"
#include "mesh/remove_unused_vertices.h"
#include "mesh/triangulation.h"
#include "mesh_fixtures.h"

namespace {

// Records the progress messages and the blanking of the strip, in order.
struct ProgressRecorder : SceneHost {
    std::vector<std::string> events;
    void message_box(const char*, bool) override {}
    void show_progress(const char* message) override { events.emplace_back(message); }
    void blank_progress() override { events.emplace_back("blank"); }
};

} // namespace

TEST(MeshOperations, EachShowsItsProgressMessageAndBlanksTheStripWhenDone) {
    // Pairs each expected message with a call that wraps the operation's own arguments, so one
    // loop can run them all.
    const std::vector<std::pair<std::string, std::function<void(Scene&)>>> operations = {
        {"Making displacement ..",
         [](Scene& s) {
             displace_object(s, {5800, 0xFFFFFF, false});
         }},
        {"Do triangulation ..",
         [](Scene& s) {
             triangulate_object(s, {{7, 7}, {9, 9}, false});
         }},
        {"Remove unused vertices ..", [](Scene& s) { remove_unused_vertices(s); }},
        {"Remove redundant vertices ..",
         [](Scene& s) { remove_redundant_vertices(s, 0.0009f, false); }},
    };
    for (const auto& [message, operation] : operations) {
        Scene s;
        load_mesh(s, cube_corners(), cube_faces());
        // Builds the edge list that triangulation looks its face edges up in.
        build_edge_list(s);
        ProgressRecorder host;
        // Attached only now, so that nothing reported during the setup enters the record.
        s.host = &host;
        operation(s);
        EXPECT_EQ(host.events, (std::vector<std::string>{message, "blank"}));
    }
}
