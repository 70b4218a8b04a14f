#include "pipeline/render_frame.h"

#include <algorithm>

void render_frame(Scene& scene, const Panel&) {
    const size_t pixels = size_t(scene.render_width) * size_t(scene.render_height);
    std::fill_n(scene.frame_buffer.data(), pixels, 0u);
}
