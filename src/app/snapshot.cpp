/*
 * Serves requests on a running App: the picture is read from the platform's memory, the object and
 * its counts from the scene, and a failed write ends in a message and false.
 */
#include "app/snapshot.h"

#include "app/app.h"
#include "app/png_writer.h"
#include "mesh/object_file.h"

bool save_snapshot(App& app, const std::string& path) {
    int width = 0, height = 0;
    const uint32_t* pixels = app.platform->window_pixels(width, height);
    // A null picture skips the writer and ends in the same message as a failed write.
    if (pixels && write_png(path, pixels, width, height)) return true;
    std::fprintf(stderr, "lumenora: cannot write snapshot %s\n", path.c_str());
    return false;
}

bool save_object_file(App& app, const std::string& path) {
    std::string reason;
    if (save_object_as(app.scene, path, reason)) return true;
    std::fprintf(stderr, "lumenora: cannot write %s: %s\n", path.c_str(), reason.c_str());
    const std::string message = "Cannot write " + path + ".";
    app.platform->message_box(message.c_str(), true);
    return false;
}

void print_stats(const App& app, std::FILE* out) {
    const Scene& s = app.scene;
    std::fprintf(out, "vertices %d faces %d edges %d mode %d\n", s.vertex_count, s.face_count,
                 s.edge_count, app.panel.render_mode());
    // Flushed so that a reader on a pipe gets the line while the program still runs.
    std::fflush(out);
}
