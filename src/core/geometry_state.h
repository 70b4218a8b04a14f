#pragma once
// The state of the procedural objects: the Bezier patch sets with the set of
// the last build, and the long pipe's curve settings and control points. Both
// live in the Scene, so the editor that drags control points and the frame
// that draws them read the same values.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "core/mesh_types.h"

// One set of bicubic Bezier patches.
struct BezierPatchSet {
    std::vector<Vec3> points; // control points; every build rescales them into the unit box
    // 4 x 4 nets of zero-based indices into points, row-major: slot 4 r + c is
    // row r, column c
    std::vector<std::array<uint16_t, 16>> patches;
};

enum BezierSetId : int { kBezierPot = 0, kBezierCup = 1, kBezierSpoon = 2 };
inline constexpr int kBezierSetCount = 3;

struct BezierState {
    BezierPatchSet sets[kBezierSetCount]; // filled once at start-up
    int current = -1;                     // the set of the last build; -1 before the first
    // the current set's points in view pixels (x, y, depth) as the last frame
    // placed them, the dragged one moved with the mouse
    std::vector<Vec3> view_points;
};

// The curve kinds, as the states of "Lp Bez/Bsp".
enum PipeCurveKind : int { kPipeBezier = 0, kPipeBspline = 1 };

inline constexpr int kPipeMaxSegments = 11;
inline constexpr int kPipeControlCapacity = 3 * kPipeMaxSegments + 2;

struct PipeState {
    int32_t pipe_segment_count = 8; // S: 2, 4, 8 or 11
    int32_t pipe_samples = 12;      // n: curve points a segment, 4, 8, 12 or 16
    // model-space control points; the first 3 S + 1 are in use
    std::array<Vec3, kPipeControlCapacity> pipe_control_points{};
    // the control points in view pixels (x, y, depth) as the last editor frame drew them
    std::array<Vec3, kPipeControlCapacity> pipe_view_points{};
    // the curve in PipeCurveBuffer, as the last editor frame evaluated it
    int32_t curve_point_count = 0;
    int32_t curve_samples = 0;
    PipeCurveKind curve_kind = kPipeBezier;
};

// The current patch set's control points: empty before the first build.
inline std::span<Vec3> bezier_points(BezierState& state) {
    if (state.current < 0) return {};
    return state.sets[state.current].points;
}

inline std::span<const Vec3> bezier_points(const BezierState& state) {
    if (state.current < 0) return {};
    return state.sets[state.current].points;
}

// The current patch set's nets: empty before the first build.
inline std::span<const std::array<uint16_t, 16>> bezier_patches(const BezierState& state) {
    if (state.current < 0) return {};
    return state.sets[state.current].patches;
}

// The N = 3 S + 1 control points of the pipe in use.
inline int pipe_control_count(const PipeState& pipe) {
    return 3 * pipe.pipe_segment_count + 1;
}
inline std::span<Vec3> pipe_control_points(PipeState& pipe) {
    return {pipe.pipe_control_points.data(), size_t(pipe_control_count(pipe))};
}
inline std::span<Vec3> pipe_view_points(PipeState& pipe) {
    return {pipe.pipe_view_points.data(), size_t(pipe_control_count(pipe))};
}
