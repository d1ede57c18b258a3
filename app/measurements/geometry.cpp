#include "geometry.h"

#include <cmath>
#include <cstddef>
#include <numbers>
#include <vector>

namespace morvo {
namespace {

constexpr double radians_per_degree = std::numbers::pi / 180;

Direction horizontal(double azimuth_radians)
{
    return {std::sin(azimuth_radians), std::cos(azimuth_radians), 0.0};
}

struct Turn {
    double cos;
    double sin;
};

// The cosines and sines of the angles a great circle steps through over
// half_turns half turns, both ends included.
std::vector<Turn> turns(int half_turns)
{
    const int steps = static_cast<int>(std::ceil(180.0 / great_circle_step)) * half_turns;
    const double step = std::numbers::pi * half_turns / steps;
    std::vector<Turn> out;
    out.reserve(static_cast<std::size_t>(steps) + 1);
    for (int i = 0; i <= steps; ++i)
        out.push_back({std::cos(i * step), std::sin(i * step)});
    return out;
}

// Every great circle of one sweep steps through the same angles, so a
// figure of many planes reckons them once.
const std::vector<Turn>& sweep(int half_turns)
{
    static const std::vector<Turn> half = turns(1);
    static const std::vector<Turn> whole = turns(2);
    return half_turns == 1 ? half : whole;
}

}  // namespace

Direction direction(const Line& line)
{
    const double trend = line.trend * radians_per_degree;
    const double plunge = line.plunge * radians_per_degree;
    const double across = std::cos(plunge);
    return {across * std::sin(trend), across * std::cos(trend), std::sin(plunge)};
}

Line pole(const Plane& plane)
{
    return {normalised_azimuth(plane.dip_direction + 180.0), 90.0 - plane.dip};
}

std::vector<Direction> great_circle(const Plane& plane)
{
    const double dip_direction = plane.dip_direction * radians_per_degree;
    const double dip = plane.dip * radians_per_degree;
    const Direction strike = horizontal(dip_direction - std::numbers::pi / 2);
    // The dip vector, downward along the steepest line of the plane.
    const Direction down_dip = direction(Line{plane.dip_direction, plane.dip});

    // A horizontal plane meets the lower hemisphere all round its rim.
    const int half_turns = dip == 0.0 ? 2 : 1;
    const std::vector<Turn>& angles = sweep(half_turns);
    const std::size_t steps = angles.size() - 1;

    std::vector<Direction> vertices;
    vertices.reserve(steps + 1);
    vertices.push_back(strike);
    for (std::size_t i = 1; i < steps; ++i) {
        const double c = angles[i].cos;
        const double s = angles[i].sin;
        vertices.push_back({c * strike.east + s * down_dip.east, c * strike.north + s * down_dip.north,
                            std::fmax(0.0, s * down_dip.down)});
    }
    if (half_turns == 1)
        vertices.push_back({-strike.east, -strike.north, 0.0});
    else
        vertices.push_back(strike);
    return vertices;
}

PlanePoint device_position(const NetPlane& plane, const Direction& d)
{
    return device_position(plane, d.east, d.north, d.down);
}

}  // namespace morvo
