/*
 * Turns the curve left by the last editor frame into a tube that replaces the scene's object.
 * build_pipe_object derives the ring count, copies and lengthens the curve, and has sweep_pipe
 * fill arrays sized beforehand. A RingFrame passes from ring to ring, so rings must be computed in
 * curve order.
 */
#include "geometry/pipe_object.h"

#include <cmath>
#include <vector>

#include "core/vector_ops.h"
#include "mesh/object_set.h"

namespace {

constexpr float kStraight = 0.001f; // |t1 x t2| below which the curve counts as straight
constexpr float kHalfPi = 1.57079632679f;

// Some unit vector perpendicular to the unit vector t.
Vec3 any_perpendicular(Vec3 t) {
    const float ax = std::fabs(t.x), ay = std::fabs(t.y), az = std::fabs(t.z);
    // Crossing with the axis of t's smallest component keeps the product well away from zero: t =
    // (0, 0, 1) picks x and gives (0, 1, 0).
    const Vec3 axis = ax <= ay && ax <= az ? Vec3{1, 0, 0}
                      : ay <= az           ? Vec3{0, 1, 0}
                                           : Vec3{0, 0, 1};
    return unit_or_default(cross(t, axis), {0, 0, 1});
}

// The ring frame as it runs along the curve.
struct RingFrame {
    Vec3 tangent = {1, 0, 0};
    Vec3 direction = {0, 0, 0};
    bool started = false;
};

void advance_frame(RingFrame& f, Vec3 c0, Vec3 c1, Vec3 c2) {
    const Vec3 t1 = unit_or_default(c1 - c0, f.tangent);
    const Vec3 t2 = unit_or_default(c2 - c1, t1);
    const Vec3 bend = cross(t1, t2);
    Vec3 b;
    // The product's length is the sine of the bend, so 0.001 is about 0.06 degrees; below it the
    // bend's direction would be mostly rounding noise.
    if (std::sqrt(dot(bend, bend)) >= kStraight) {
        b = normalize_fast(bend);
        if (f.started && dot(b, f.direction) < 0.0f) b = b * -1.0f;
    } else if (f.started) {
        // Dropping the part along t1 puts the old direction back in the ring's plane; if nothing
        // is left, it ran along t1 and any perpendicular serves.
        const Vec3 kept = f.direction - t1 * dot(f.direction, t1);
        b = unit_or_default(kept, any_perpendicular(t1));
    } else {
        b = any_perpendicular(t1);
    }
    f = {t1, b, true};
}

// v turned about the unit axis t by angle a (right-handed).
Vec3 rotate_about(Vec3 v, Vec3 t, float a) {
    const float c = std::cos(a), s = std::sin(a);
    return v * c + cross(t, v) * s + t * (dot(t, v) * (1.0f - c));
}

void write_ring_faces(Face* out, uint32_t s) {
    // A fourth pass would reach s + 4 and s + 8 where corner 3 must close on s and s + 4, so the
    // last two faces are written out.
    for (uint32_t i = 0; i < 3; ++i) {
        *out++ = {s + i, s + i + 1, s + i + 4};
        *out++ = {s + i + 5, s + i + 4, s + i + 1};
    }
    *out++ = {s + 3, s + 4, s + 7};
    *out = {s, s + 4, s + 3};
}

// The curve of the last editor frame, continued along its last step to
// `needed` points where it is shorter.
std::vector<Vec3> extended_curve(const Scene& scene, int32_t needed) {
    const int32_t count = scene.pipe.curve_point_count;
    std::vector<Vec3> curve(scene.pipe_curve_buffer.data(), scene.pipe_curve_buffer.data() + count);
    const Vec3 step =
        count >= 2 ? curve[size_t(count) - 1] - curve[size_t(count) - 2] : Vec3{1, 0, 0};
    // A B-spline curve of 50 points has 50 rings and needs 52 points, so two are appended.
    for (int32_t k = count; k < needed; ++k) curve.push_back(curve.back() + step);
    return curve;
}

} // namespace

SweepCounts sweep_pipe(std::span<const Vec3> curve, int32_t rings, float radius, Vec3* vertices,
                       Face* faces) {
    RingFrame frame;
    for (int32_t r = 0; r < rings; ++r) {
        advance_frame(frame, curve[size_t(r)], curve[size_t(r) + 1], curve[size_t(r) + 2]);
        for (int k = 0; k < 4; ++k) {
            const Vec3 spoke = rotate_about(frame.direction, frame.tangent, float(k) * kHalfPi);
            vertices[4 * r + k] = curve[size_t(r)] + spoke * radius;
        }
    }
    const int32_t pairs = rings >= 3 ? rings - 2 : 0;
    for (int32_t r = 0; r < pairs; ++r) write_ring_faces(faces + 8 * r, uint32_t(4 * r));
    return {4 * rings, 8 * pairs};
}

int32_t pipe_ring_count(const PipeState& pipe) {
    const int32_t count = pipe.curve_point_count;
    // With 40 points and 10 samples the Bezier kind gives 30 rings, whose look-ahead ends at point
    // 31, inside the curve.
    return pipe.curve_kind == kPipeBezier ? count - pipe.curve_samples : count;
}

bool build_pipe_object(Scene& scene) {
    const int32_t rings = pipe_ring_count(scene.pipe);
    if (rings < 1 || scene.pipe_curve_buffer.capacity() < size_t(scene.pipe.curve_point_count))
        return false;
    const std::vector<Vec3> curve = extended_curve(scene, rings + 2);
    Scene fresh;
    // Must match the face count of sweep_pipe, which writes without checking the array's size.
    const int32_t faces = rings >= 3 ? 8 * (rings - 2) : 0;
    if (!allocate_object_set(scene, 4 * rings, faces, fresh)) return false;
    sweep_pipe(curve, rings, kPipeRadius, fresh.vertices.data(), fresh.faces.data());
    install_object_set(scene, fresh);
    scene.merged_vertex_count = 0;
    return true;
}
