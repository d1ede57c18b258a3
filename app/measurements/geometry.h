#pragma once

// Measurements as directions in space and as points and curves on the net:
// lower hemisphere, angles in true radians.

#include "measurement.h"
#include "projection.h"

#include <span>
#include <vector>

namespace morvo {

// A unit vector by its east, north and down components.
struct Direction {
    double east;
    double north;
    double down;
};

// The unit vector of a line, in the lower hemisphere (down >= 0).
Direction direction(const Line& line);

// The pole of a plane: the line normal to it, in the lower hemisphere
// (trend = dip direction + 180, plunge = 90 - dip).
Line pole(const Plane& plane);

// Most arc between two neighbouring vertices of a great circle, degrees.
inline constexpr double great_circle_step = 1.0;

// The lower half of a plane's great circle, from the strike (right-hand
// rule) through the dip vector to the opposite strike: both ends exactly
// horizontal, at most great_circle_step between vertices. A horizontal
// plane's circle is the whole outer circle, closed.
std::vector<Direction> great_circle(const Plane& plane);
// The same into vertices, whose room is kept from one circle to the next.
void great_circle(const Plane& plane, std::vector<Direction>& vertices);

// The cosine and sine of an angle a great circle is swept through.
struct SweepAngle {
    double cos;
    double sin;
};

// How great_circle makes a plane's circle: its first vertex is the strike,
// its last the opposite strike (the strike again for a whole circle), and
// the one between them at turns[i] is
//   {cos * strike.east + sin * down_dip.east,
//    cos * strike.north + sin * down_dip.north,
//    sin * down_dip.down where that is above 0, else 0},
// in that order of operations.
struct GreatCircleSweep {
    Direction strike;
    Direction down_dip;
    bool whole;
    std::span<const SweepAngle> turns;  // from 0 through a half (whole) turn
};
GreatCircleSweep great_circle_sweep(const Plane& plane);

// Where a lower-hemisphere direction lies on the net, in device units (on
// an upper-hemisphere net, where its axis's upward end lies).
inline PlanePoint device_position(const NetPlane& plane, const Direction& d)
{
    return device_position(plane, d.east, d.north, d.down);
}

}  // namespace morvo
