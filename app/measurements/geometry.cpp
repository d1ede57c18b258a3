#include "geometry.h"

#include "degree_sine_cosine.h"

#include <cmath>
#include <cstddef>
#include <numbers>
#include <vector>

namespace morvo {
namespace {

Direction horizontal(double azimuth)
{
    const SineCosine a = sine_cosine_of_degrees(azimuth);
    return {a.sine, a.cosine, 0.0};
}

// The cosines and sines of the angles a great circle steps through over
// half_turns half turns, both ends included.
std::vector<SweepAngle> turns(int half_turns)
{
    const int steps = static_cast<int>(std::ceil(180.0 / great_circle_step)) * half_turns;
    const double step = std::numbers::pi * half_turns / steps;
    std::vector<SweepAngle> out;
    out.reserve(static_cast<std::size_t>(steps) + 1);
    for (int i = 0; i <= steps; ++i)
        out.push_back({std::cos(i * step), std::sin(i * step)});
    return out;
}

// Every great circle of one sweep steps through the same angles, so a
// figure of many planes reckons them once.
const std::vector<SweepAngle>& sweep(int half_turns)
{
    static const std::vector<SweepAngle> half = turns(1);
    static const std::vector<SweepAngle> whole = turns(2);
    return half_turns == 1 ? half : whole;
}

}  // namespace

Direction direction(const Line& line)
{
    const auto [trend, plunge] = sine_cosine_of_degrees({line.trend, line.plunge});
    return {plunge.cosine * trend.sine, plunge.cosine * trend.cosine, plunge.sine};
}

Line pole(const Plane& plane)
{
    return {normalised_azimuth(plane.dip_direction + 180.0), 90.0 - plane.dip};
}

std::vector<Direction> great_circle(const Plane& plane)
{
    std::vector<Direction> vertices;
    great_circle(plane, vertices);
    return vertices;
}

GreatCircleSweep great_circle_sweep(const Plane& plane)
{
    // A horizontal plane meets the lower hemisphere all round its rim.
    const int half_turns = plane.dip == 0.0 ? 2 : 1;
    // The dip vector is downward along the steepest line of the plane.
    return {horizontal(plane.dip_direction - 90.0), direction(Line{plane.dip_direction, plane.dip}), half_turns == 2,
            sweep(half_turns)};
}

void great_circle(const Plane& plane, std::vector<Direction>& vertices)
{
    const GreatCircleSweep circle = great_circle_sweep(plane);
    const Direction& strike = circle.strike;
    const Direction& down_dip = circle.down_dip;
    const std::size_t steps = circle.turns.size() - 1;

    vertices.clear();
    vertices.reserve(steps + 1);
    vertices.push_back(strike);
    for (std::size_t i = 1; i < steps; ++i) {
        const double c = circle.turns[i].cos;
        const double s = circle.turns[i].sin;
        const double down = s * down_dip.down;
        vertices.push_back({c * strike.east + s * down_dip.east, c * strike.north + s * down_dip.north,
                            down > 0.0 ? down : 0.0});
    }
    if (circle.whole)
        vertices.push_back(strike);
    else
        vertices.push_back({-strike.east, -strike.north, 0.0});
}

}  // namespace morvo
