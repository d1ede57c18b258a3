#pragma once

// A small circle on the sphere, the cone of directions at a fixed angle
// from an axis, as the lower hemisphere shows it.

#include "geometry.h"

#include <vector>

namespace morvo {

// Most arc between two neighbouring vertices of a small circle, degrees.
inline constexpr double small_circle_step = 1.0;

// The directions at angle_degrees (0 to 180) from the axis, as runs of
// lower-hemisphere directions to be drawn one after the other. A part of
// the cone that rises above the horizontal is drawn as its opposite, the
// axial direction it stands for, so where the cone crosses the horizontal
// a run ends exactly on it and the next begins across the net. A cone
// that stays below the horizontal is one run whose last vertex is its first.
std::vector<std::vector<Direction>> small_circle(const Direction& axis, double angle_degrees);

}  // namespace morvo
