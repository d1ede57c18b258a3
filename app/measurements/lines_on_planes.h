#pragma once

// Lines that planes give: the line in which two planes meet (the
// β-diagram of a fold's bedding) and the line a rake gives on its plane.

#include "measurement.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace morvo {

// Planes whose poles lie closer than this to each other (or to each
// other's opposites), degrees, meet in no line worth drawing.
inline constexpr double least_intersection_angle = 1.0;

// The line in which two planes meet, or none when they are closer than
// least_intersection_angle to parallel.
std::optional<Line> intersection(const Plane& a, const Plane& b);

// The lines in which each pair of the planes meets, in the order of the
// pairs (0 with 1, 0 with 2, ..., 1 with 2, ...), and how many pairs were
// left out as too near parallel.
struct Intersections {
    std::vector<Line> lines;
    std::int64_t parallel_pairs = 0;
};
Intersections intersections(std::span<const Plane> planes);

// The pairs of n planes: n (n - 1) / 2.
std::int64_t pair_count(std::int64_t n);

// The line in the plane at `rake` degrees (0 to 180) from its strike, by
// the right-hand rule (dip direction - 90), toward its dip.
Line rake_line(const Plane& plane, double rake);

}  // namespace morvo
