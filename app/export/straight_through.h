#pragma once

#include "canvas.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace morvo {

// Whether `middle` lies on the straight line from `before` to `after`,
// strictly between them: a stroke through the three is then the stroke
// from `before` to `after`, its joins, dashes and length all the same. A
// point repeated, or where the line turns back, is never passed through.
inline bool passes_straight_through(Point before, Point middle, Point after)
{
    const std::int64_t ux = std::int64_t{middle.x} - before.x;
    const std::int64_t uy = std::int64_t{middle.y} - before.y;
    const std::int64_t vx = std::int64_t{after.x} - middle.x;
    const std::int64_t vy = std::int64_t{after.y} - middle.y;
    // Below 2^31 in size, each product below is below 2^62, and their sum
    // and difference stay within 64 bits.
    constexpr std::uint64_t limit = std::uint64_t{1} << 31;
    const auto small = [](std::int64_t d) { return static_cast<std::uint64_t>(d) + limit < 2 * limit; };
    if (!(small(ux) & small(uy) & small(vx) & small(vy)))
        return false;
    return (ux * vy == uy * vx) & (ux * vx + uy * vy > 0);
}

// The points of the line through `points`, into `corners`, without those
// it passes straight through: the points a document needs for the same
// line.
inline void leave_out_straight_through(const std::vector<Point>& points, std::vector<Point>& corners)
{
    corners.resize(points.size());
    if (points.empty())
        return;
    std::size_t kept = 0;
    corners[kept++] = points.front();
    // Each point is written, and kept by counting it, without a branch
    // that would guess wrong at every third point.
    for (std::size_t i = 1; i + 1 < points.size(); ++i) {
        corners[kept] = points[i];
        kept += !passes_straight_through(points[i - 1], points[i], points[i + 1]);
    }
    if (points.size() > 1)
        corners[kept++] = points.back();
    corners.resize(kept);
}

}  // namespace morvo
