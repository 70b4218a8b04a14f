#pragma once
// The cubic Bernstein weights shared by the Bezier patches and the pipe curve.

// w = ((1 - t)^3, 3 t (1 - t)^2, 3 t^2 (1 - t), t^3).
inline void bezier_weights(float t, float w[4]) {
    const float s = 1.0f - t;
    w[0] = s * s * s;
    w[1] = 3.0f * t * s * s;
    w[2] = 3.0f * t * t * s;
    w[3] = t * t * t;
}
