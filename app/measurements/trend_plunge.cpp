/*
 * Flips an upward vector, then takes both angles from ratios of its components, so its length does
 * not matter.
 */
#include "trend_plunge.h"

#include <cmath>
#include <numbers>

namespace morvo {

Direction lower_hemisphere(const Direction& d)
{
    if (d.down < 0)
        return {-d.east, -d.north, -d.down};
    return d;
}

Line trend_plunge(const Direction& d)
{
    const Direction low = lower_hemisphere(d);
    constexpr double degrees_per_radian = 180 / std::numbers::pi;
    const double across = std::hypot(low.east, low.north);
    // East goes first to count clockwise from north: due west gives -90, then 270.
    double trend = across == 0 ? 0.0 : std::atan2(low.east, low.north) * degrees_per_radian;
    if (trend < 0)
        trend += 360;
    // A tiny negative angle plus 360 rounds to 360 itself.
    if (trend >= 360)
        trend = 0;
    const double plunge = std::atan2(low.down, across) * degrees_per_radian;
    // Adding 0.0 turns a negative zero, as a down of -0.0 gives, into plain zero.
    return {trend + 0.0, plunge + 0.0};
}

}  // namespace morvo
