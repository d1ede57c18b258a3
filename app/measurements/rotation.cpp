#include "rotation.h"

#include "degree_sine_cosine.h"
#include "trend_plunge.h"

#include <cmath>

namespace morvo {
namespace {

constexpr double horizontal_within = 1e-12;

}  // namespace

Rotation rotation_about(double trend, double plunge, double degrees)
{
    return {direction(Line{trend, plunge}), degrees};
}

Rotation unfolding(const Plane& bed)
{
    // Turning about dip direction + 90 lifts the dip vector toward the
    // horizontal.
    return rotation_about(bed.dip_direction + 90.0, 0.0, bed.dip);
}

Rotation unplunging(const Line& line) { return rotation_about(line.trend + 90.0, 0.0, line.plunge); }

Direction rotated(const Direction& d, const Rotation& r)
{
    // Rodrigues' formula. The components (east, north, down) make a
    // left-handed frame, in which the clockwise turn seen looking down the
    // axis is the negative one of the formula.
    const Direction& k = r.axis;
    const SineCosine a = sine_cosine_of_degrees(-r.degrees);
    const double along = (k.east * d.east + k.north * d.north + k.down * d.down) * (1.0 - a.cosine);
    const Direction across{k.north * d.down - k.down * d.north, k.down * d.east - k.east * d.down,
                           k.east * d.north - k.north * d.east};
    return {d.east * a.cosine + across.east * a.sine + k.east * along,
            d.north * a.cosine + across.north * a.sine + k.north * along,
            d.down * a.cosine + across.down * a.sine + k.down * along};
}

Line rotated(const Line& line, const Rotation& r)
{
    Direction d = rotated(direction(line), r);
    // A line turned to the horizontal keeps the end it was turned to, not
    // the opposite one that the rounding of its last places may choose.
    if (d.down < 0 && d.down > -horizontal_within)
        d.down = 0;
    return trend_plunge(d);
}

Plane rotated(const Plane& plane, const Rotation& r) { return plane_of_pole(rotated(direction(pole(plane)), r)); }

Plane plane_of_pole(const Direction& pole)
{
    const Line normal = trend_plunge(pole);
    return {normalised_azimuth(normal.trend + 180.0), 90.0 - normal.plunge};
}

}  // namespace morvo
