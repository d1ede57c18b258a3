/*
 * Works out lines from planes as unit vectors, then turns each result back into a trend and
 * plunge. Two planes meet along the cross product of their poles, and a rake's line combines the
 * plane's strike and dip vectors. Listing all pairs reuses the single-pair function and its limit.
 */
#include "lines_on_planes.h"

#include "degree_sine_cosine.h"
#include "geometry.h"
#include "trend_plunge.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace morvo {

std::optional<Line> intersection(const Plane& a, const Plane& b)
{
    // Sines are as small near 180 degrees as near 0, so this limit, about 0.01745, also catches
    // nearly opposite poles.
    static const double least_sine = sine_cosine_of_degrees(least_intersection_angle).sine;
    const Direction p = direction(pole(a));
    const Direction q = direction(pole(b));
    const Direction meet{p.north * q.down - p.down * q.north, p.down * q.east - p.east * q.down,
                         p.east * q.north - p.north * q.east};
    // The length of the cross product of two unit vectors is the sine of
    // the angle between them.
    if (!(std::sqrt(meet.east * meet.east + meet.north * meet.north + meet.down * meet.down) >= least_sine))
        return std::nullopt;
    return trend_plunge(meet);
}

Intersections intersections(std::span<const Plane> planes)
{
    Intersections out;
    out.lines.reserve(static_cast<std::size_t>(pair_count(static_cast<std::int64_t>(planes.size()))));
    for (std::size_t i = 0; i < planes.size(); ++i)
        for (std::size_t j = i + 1; j < planes.size(); ++j) {
            if (const auto line = intersection(planes[i], planes[j]))
                out.lines.push_back(*line);
            else
                ++out.parallel_pairs;
        }
    return out;
}

// One of n and n - 1 is even, so halving is exact: 4 planes give 12 / 2 = 6.
std::int64_t pair_count(std::int64_t n) { return n < 2 ? 0 : n * (n - 1) / 2; }

Line rake_line(const Plane& plane, double rake)
{
    const SineCosine strike = sine_cosine_of_degrees(plane.dip_direction - 90.0);
    const Direction down_dip = direction(Line{plane.dip_direction, plane.dip});
    const SineCosine r = sine_cosine_of_degrees(rake);
    // Rake 0 gives the strike, 90 the dip vector, 180 the opposite strike.
    return trend_plunge({r.cosine * strike.sine + r.sine * down_dip.east,
                         r.cosine * strike.cosine + r.sine * down_dip.north, r.sine * down_dip.down});
}

}  // namespace morvo
