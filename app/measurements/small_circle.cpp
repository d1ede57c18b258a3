#include "small_circle.h"

#include <cmath>
#include <cstddef>
#include <numbers>
#include <vector>

namespace morvo {
namespace {

Direction scaled(const Direction& d, double k) { return {d.east * k, d.north * k, d.down * k}; }

Direction sum(const Direction& a, const Direction& b) { return {a.east + b.east, a.north + b.north, a.down + b.down}; }

Direction cross(const Direction& a, const Direction& b)
{
    return {a.north * b.down - a.down * b.north, a.down * b.east - a.east * b.down,
            a.east * b.north - a.north * b.east};
}

Direction unit(const Direction& d)
{
    const double length = std::sqrt(d.east * d.east + d.north * d.north + d.down * d.down);
    return scaled(d, 1.0 / length);
}

Direction opposite(const Direction& d) { return scaled(d, -1.0); }

}  // namespace

std::vector<std::vector<Direction>> small_circle(const Direction& axis, double angle_degrees)
{
    const Direction a = unit(axis);
    // Two unit vectors square to the axis and to each other: the first
    // horizontal (unless the axis is vertical), the second then in the
    // axis's vertical plane.
    const Direction first = std::hypot(a.east, a.north) > 1e-12 ? unit(Direction{-a.north, a.east, 0.0})
                                                                 : Direction{1.0, 0.0, 0.0};
    const Direction second = cross(a, first);
    const double angle = angle_degrees * std::numbers::pi / 180;
    // The arc between vertices is at most the step of turn about the axis.
    const int steps = static_cast<int>(std::ceil(360.0 / small_circle_step));
    std::vector<Direction> ring;
    ring.reserve(steps + 1);
    for (int i = 0; i < steps; ++i) {
        const double turn = 2 * std::numbers::pi * i / steps;
        ring.push_back(sum(scaled(a, std::cos(angle)),
                           sum(scaled(first, std::sin(angle) * std::cos(turn)),
                               scaled(second, std::sin(angle) * std::sin(turn)))));
    }
    ring.push_back(ring.front());

    // Start the runs where the cone crosses the horizontal, if it does, so
    // that the first run is whole.
    std::size_t start = 0;
    for (std::size_t i = 0; i + 1 < ring.size(); ++i)
        if ((ring[i].down < 0) != (ring[i + 1].down < 0)) {
            start = i + 1;
            break;
        }
    std::vector<Direction> turned(ring.begin() + static_cast<std::ptrdiff_t>(start), ring.end() - 1);
    turned.insert(turned.end(), ring.begin(), ring.begin() + static_cast<std::ptrdiff_t>(start));
    turned.push_back(turned.front());

    std::vector<std::vector<Direction>> runs(1);
    bool above = turned.front().down < 0;
    for (std::size_t i = 0; i < turned.size(); ++i) {
        const Direction& d = turned[i];
        const bool now_above = d.down < 0;
        if (i > 0 && now_above != above) {
            // Where the chord meets the horizontal, on the unit circle.
            const Direction& before = turned[i - 1];
            const double t = before.down / (before.down - d.down);
            Direction crossing = unit(sum(scaled(before, 1 - t), scaled(d, t)));
            crossing.down = 0.0;
            runs.back().push_back(above ? opposite(crossing) : crossing);
            runs.emplace_back();
            runs.back().push_back(now_above ? opposite(crossing) : crossing);
            above = now_above;
        }
        runs.back().push_back(now_above ? opposite(d) : d);
    }
    if (runs.size() > 1) {
        // The last run ends on the first run's first vertex, where the
        // turning began: it is the start of that run.
        std::vector<Direction>& last = runs.back();
        last.pop_back();
        runs.front().insert(runs.front().begin(), last.begin(), last.end());
        runs.pop_back();
    }
    return runs;
}

}  // namespace morvo
