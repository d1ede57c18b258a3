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

struct SpherePoint {
    double x;
    double y;
    double z;
};

// The inverses, from a plane point (u, v) back to the sphere of radius r:
// the outer circle goes to z = 0, points beyond it to the upper hemisphere.
// Stereographic: with s = (u^2 + v^2) / r^2, the point is
// (2u, 2v, r (1 - s)) / (1 + s); every plane point has one.
inline SpherePoint inverse_projection(double u, double v, double r)
{
    const double a = real_div(u, r);
    const double b = real_div(v, r);
    const double s = checked_real(a * a + b * b);
    const double k = 2.0 / (1.0 + s);
    return {checked_real(u * k), checked_real(v * k), checked_real(r * ((1.0 - s) / (1.0 + s)))};
}

// Equal-area: u^2 + v^2 = r (r - z), so z = r (1 - s) and the horizontal
// part is (u, v) sqrt(2 - s). The plane points beyond sqrt(2) r, where
// s > 2, have no sphere point: an invalid operation.
inline SpherePoint inverse_equal_area_projection(double u, double v, double r)
{
    const double a = real_div(u, r);
    const double b = real_div(v, r);
    const double s = checked_real(a * a + b * b);
    if (s > 2.0)
        throw_invalid_operation();
    const double k = std::sqrt(2.0 - s);
    return {checked_real(u * k), checked_real(v * k), checked_real(r * (1.0 - s))};
}

inline SpherePoint unproject(Projection kind, double u, double v, double r)
{
    return kind == Projection::equal_area ? inverse_equal_area_projection(u, v, r) : inverse_projection(u, v, r);
}

// The hemisphere the directions are seen on, from above either way, north
// at the top: the lower (a line by its downward end, the lower half of a
// great circle), the geologists' custom, or the upper (a line by its
// upward end, the upper half of a great circle), as crystallographers and
// some older studies draw them.
enum class Hemisphere { lower, upper };

// Where the projection p of a lower-hemisphere direction lies on a net of
// the hemisphere, in p's units about the centre. The upward end of the same
// axis, projected from the nadir as the lower end is from the zenith, has
// the same distance from the centre and the opposite azimuth: the upper
// hemisphere's picture is the lower one's turned half a turn about the
// centre, (-u, -v).
inline PlanePoint seen_on(Hemisphere hemisphere, const PlanePoint& p)
{
    return hemisphere == Hemisphere::upper ? PlanePoint{-p.u, -p.v} : p;
}

// The net's plane as a rendering lays it out: the device position of its
// centre, its radius R in the rendering's unit, device units per unit of R,
// the projection, and the hemisphere the directions drawn on it are seen
// on (the one place where the upper hemisphere turns them).
struct NetPlane {
    double centre_x;
    double centre_y;
    double radius;
    double scale;
    Projection projection = Projection::equal_angle;
    Hemisphere hemisphere = Hemisphere::lower;
};

// Where a direction of the lower hemisphere, given by the east, north and
// down components of its unit vector, lies on the net in device units:
// the vertical at the centre, north at the top, east to the right (device
// y grows downward), the horizontal on the outer circle; on an
// upper-hemisphere net, where its axis's upward end lies (seen_on). Inline,
// as it is reckoned for every vertex of every curve drawn.
inline PlanePoint device_position(const NetPlane& plane, double east, double north, double down)
{
    // The net's sphere has x to the east, y to the south (down the page) and
    // z downward, projected from its zenith (0, 0, -r).
    const double r = plane.radius;
    const PlanePoint p = seen_on(plane.hemisphere, project(plane.projection, east * r, -north * r, down * r, r));
    return {checked_real(plane.centre_x + p.u * plane.scale), checked_real(plane.centre_y + p.v * plane.scale)};
}

// Where a point of the lower hemisphere's projection, in units of the net's
// radius (the outer circle the unit circle, y down), lies in device units:
// on an upper-hemisphere net turned about the centre as device_position
// turns the directions, so that a density reckoned on the lower
// hemisphere's plane lies under the data it counts.
inline PlanePoint unit_disc_to_device(const NetPlane& plane, const PlanePoint& on_unit_disc)
{
    const double units = plane.radius * plane.scale;
    const PlanePoint p = seen_on(plane.hemisphere, on_unit_disc);
    return {plane.centre_x + p.u * units, plane.centre_y + p.v * units};
}

}  // namespace morvo
