#include "projection.h"

namespace morvo {

PlanePoint device_position(const NetPlane& plane, double east, double north, double down)
{
    // The net's sphere has x to the east, y to the south (down the page) and
    // z downward, projected from its zenith (0, 0, -r).
    const double r = plane.radius;
    const PlanePoint p = project(plane.projection, east * r, -north * r, down * r, r);
    return {checked_real(plane.centre_x + p.u * plane.scale), checked_real(plane.centre_y + p.v * plane.scale)};
}

}  // namespace morvo
