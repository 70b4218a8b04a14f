#pragma once
// The mesh element or control point being dragged in the view and the two
// positions of the drag. The frame moves the element's view positions by
// drag_now - drag_start (the drag preview); the release maps them back into
// model space.

#include <cstdint>

// A view pixel position: columns from the view's left, rows from its top.
struct ViewPosition {
    int16_t x = 0, y = 0;
};

// Pick ids: element index + 1, 0 for none. At most one selection is set: the
// one of the current "edit mesh." kind (selected_vertex also for the control
// points of the long-pipe editor), or the Bezier control point.
struct EditState {
    uint32_t selected_vertex = 0;
    uint32_t selected_face = 0;
    uint32_t selected_edge = 0;
    uint32_t selected_control_point = 0; // of the current Bezier patch set
    ViewPosition drag_start;             // the pick's position
    ViewPosition drag_now;               // the latest drag position, kept inside the drag limits
};
