#pragma once

// Turning measurements about an axis: a rotation as given, the unfolding
// that brings a bed to the horizontal, and the turn that takes the plunge
// off a line. Planes are turned by their poles; whatever a turn brings
// above the horizontal is kept as its lower-hemisphere opposite.

#include "geometry.h"
#include "measurement.h"

namespace morvo {

// A turn by `degrees` about the unit vector `axis`, clockwise as seen
// looking down the axis in the direction it points.
struct Rotation {
    Direction axis;
    double degrees;
};

// About the axis of trend and plunge (degrees; an upward plunge, below 0,
// points the axis upward), clockwise as seen looking down it.
Rotation rotation_about(double trend, double plunge, double degrees);

// About the bed's strike, by its dip: the bed becomes horizontal.
Rotation unfolding(const Plane& bed);

// About the horizontal line square to the line's trend, by its plunge: the
// line becomes horizontal at its own trend.
Rotation unplunging(const Line& line);

Direction rotated(const Direction& d, const Rotation& r);
Line rotated(const Line& line, const Rotation& r);
Plane rotated(const Plane& plane, const Rotation& r);

// The plane whose pole is the direction or its opposite.
Plane plane_of_pole(const Direction& pole);

}  // namespace morvo
