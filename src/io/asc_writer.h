#pragma once
// Writer of the ASC text form: the whole text is built in memory and written
// with one write. Lines end in CR LF.

#include <span>
#include <string>

#include "core/scene.h"

// Appends a coordinate as the ASC template holds it: "-" for a value whose
// sign bit is set (negative zero too), else a space, then the magnitude's
// integer part, "." and one to six fraction digits, truncated, not rounded
// (2.0 gives " 2.0", the f32 nearest 0.1 gives " 0.100000"). A value that is
// not finite is written as " 0.0", which every reader can take.
void append_asc_coordinate(std::string& out, float value);

// The whole ASC text of one object named "Object01" with these vertices and
// faces. Either may be empty.
std::string format_asc_object(std::span<const Vec3> vertices, std::span<const Face> faces);

// Writes the current object, vertices as drawn in the last frame
// (view_vertices), to `path`, replacing any file of that name. Returns false
// when the file cannot be written; the program does not report that.
bool write_asc_object(const Scene& scene, const std::string& path = "object.asc");
