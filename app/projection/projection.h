#pragma once

// The projections of the sphere onto the net's plane, shared by the net and
// by the measurements drawn on it, so that the two can never disagree.

#include "arithmetic.h"

#include <cmath>

namespace morvo {

struct PlanePoint {
    double u;
    double v;
};

enum class Projection { equal_angle, equal_area };

// Stereographic projection of the sphere point (x, y, z) of a sphere of
// radius r from its point (0, 0, -r) onto the plane z = 0.
inline PlanePoint projection(double x, double y, double z, double r)
{
    const double k = real_div(r, z + r);
    return {checked_real(x * k), checked_real(y * k)};
}

// The equal-area (Lambert) projection of the same sphere point: the
// stereographic factor's square root, k = sqrt(r / (z + r)), so that areas
// keep their proportions. It agrees with the stereographic projection on
// the outer circle (z = 0).
inline PlanePoint equal_area_projection(double x, double y, double z, double r)
{
    const double k = std::sqrt(real_div(r, z + r));
    return {checked_real(x * checked_real(k)), checked_real(y * k)};
}

inline PlanePoint project(Projection kind, double x, double y, double z, double r)
{
    return kind == Projection::equal_area ? equal_area_projection(x, y, z, r) : projection(x, y, z, r);
}

// The net's plane as a rendering lays it out: the device position of its
// centre, its radius R in the rendering's unit, device units per unit of R.
struct NetPlane {
    double centre_x;
    double centre_y;
    double radius;
    double scale;
    Projection projection = Projection::equal_angle;
};

// Where a direction of the lower hemisphere, given by the east, north and
// down components of its unit vector, lies on the net in device units:
// the vertical at the centre, north at the top, east to the right (device
// y grows downward), the horizontal on the outer circle.
PlanePoint device_position(const NetPlane& plane, double east, double north, double down);

}  // namespace morvo
