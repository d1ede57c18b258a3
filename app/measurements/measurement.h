#pragma once

// The measurements plotted on a net, as read and normalised: all that is
// kept of a row, so that a million of them take little memory.

#include <cmath>

namespace morvo {

// A plane by its dip direction, 0 <= dip_direction < 360, and its dip,
// 0 <= dip <= 90, in degrees.
struct Plane {
    double dip_direction;
    double dip;
    friend bool operator==(const Plane&, const Plane&) = default;
};

// A line by its trend, 0 <= trend < 360, and its plunge downward,
// 0 <= plunge <= 90, in degrees.
struct Line {
    double trend;
    double plunge;
    friend bool operator==(const Line&, const Line&) = default;
};

// An azimuth in degrees brought to 0 <= azimuth < 360.
inline double normalised_azimuth(double degrees)
{
    // Most azimuths are read in range already, and fmod would leave them.
    if (degrees >= 0.0 && degrees < 360.0)
        return degrees + 0.0;
    const double a = std::fmod(degrees, 360.0);
    // A tiny negative remainder plus 360 rounds to 360 itself.
    const double up = a < 0 ? a + 360.0 : a;
    return up >= 360.0 ? 0.0 : up + 0.0;
}

}  // namespace morvo
