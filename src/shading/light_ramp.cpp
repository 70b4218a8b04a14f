#include "shading/light_ramp.h"

#include <cmath>

namespace {

constexpr int16_t kSharpExponentMark = 255;

// t^n for n a power of two, by squaring
long double power(long double t, int n) {
    for (; n > 1; n /= 2) t *= t;
    return t;
}

} // namespace

uint32_t light_ramp(const LightSource& light, float t) {
    const int n = light.exponent == kSharpExponentMark ? 64 : 8;
    const long double tl = t;
    const long double highlight = power(tl, n);
    uint32_t colour = 0;
    for (int k = 0; k < 3; ++k) {
        const long double s = light.specular[k], d = light.diffuse[k], a = light.ambient[k];
        const long double sum = a + s + d;
        if (sum == 0) continue;
        // rint rounds by the current mode, nearest with ties to even
        long double c = std::rint((highlight * s + tl * d + a) * s / sum);
        if (!(c > 0)) c = 0;
        if (c > 255) c = 255;
        colour |= uint32_t(c) << (8 * k);
    }
    return colour;
}
