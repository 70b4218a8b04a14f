#pragma once
// The render step of one frame.

#include "pipeline/controls.h"
#include "pipeline/scene.h"

// Clears the view and the depth buffer for the current mode, transforms the
// object and draws it into the FrameBuffer.
void render_frame(Scene& scene, const Panel& panel);
