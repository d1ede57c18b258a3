#include "geometry.h"

#include <cmath>
#include <numbers>

namespace morvo {
namespace {

constexpr double radians_per_degree = std::numbers::pi / 180;

Direction horizontal(double azimuth_radians)
{
    return {std::sin(azimuth_radians), std::cos(azimuth_radians), 0.0};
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
    const int steps = static_cast<int>(std::ceil(180.0 / great_circle_step)) * half_turns;
    const double step = std::numbers::pi * half_turns / steps;

    std::vector<Direction> vertices;
    vertices.reserve(steps + 1);
    vertices.push_back(strike);
    for (int i = 1; i < steps; ++i) {
        const double c = std::cos(i * step);
        const double s = std::sin(i * step);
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
