#pragma once
// The control net of a Bezier patch set and its pickable control points,
// drawn over the finished frame.

#include <array>
#include <cstdint>
#include <span>

#include "core/scene.h"

inline constexpr uint32_t kNetColour = 0x00FF00;

// One patch's net: slot 4 r + c of `patch` names the control point at row r,
// column c, whose view position is view_points[index]. Draws in green the row
// segments (slot 4 r + c to 4 r + c + 1, c < 3) and then the column segments
// (slot j to j + 4, j < 12), each only when both rounded ends lie in
// 0 < x <= render_width - 1 and 0 < y <= render_height - 1. A segment with an
// index beyond view_points is not drawn.
void draw_patch_net(Scene& scene, const std::array<uint16_t, 16>& patch,
                    std::span<const Vec3> view_points);

// For each slot of each patch in order: the marker of control point k at its
// rounded view position with pick id k + 1, only when 5 < x < render_width - 4
// and 5 < y < render_height - 4. A point shared by patches is marked again
// with the same id. The caller clears pick_buffer first.
void draw_patch_points(Scene& scene, std::span<const std::array<uint16_t, 16>> patches,
                       std::span<const Vec3> view_points);
