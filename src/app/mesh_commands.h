#pragma once
// The commands of the mesh operations and of the objects the program builds:
// displacement, triangulation, vertex clean-up, the built-in shapes, the
// Bezier surfaces and the long pipe.

#include "app/app.h"

// Prepares the object after a change: unit box, normals, texture coordinates
// by "tex. mapp." and, unless skip_edges, the edge list.
void prepare_current_object(App& app, bool skip_edges = false);

// The re-read of the object file kept in memory, then the preparation.
void reread_object(App& app);

void run_displacement(App& app);      // "do displ."
void run_triangulation(App& app);     // "do triang."
void run_remove_unused(App& app);     // "rm unu ver"
void run_remove_redundant(App& app);  // "Rm red ver"
void switch_current_object(App& app); // "cur object": file, heart or tetrahedron
void switch_bezier_surface(App& app); // "bezier sr.": off, pot, cup or spoon
void switch_long_pipe(App& app);      // "Long pipe": off, edit or calc
void set_pipe_segments(App& app);     // "Lp segs cn"
void set_pipe_quality(App& app);      // "Lp quality"

// The "Rm red ver" tolerance of the "set ap tol" state (0..6).
float redundant_vertex_tolerance(int approx_tolerance_state);
