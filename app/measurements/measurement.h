#pragma once

// The measurements plotted on a net, as read and normalised: all that is
// kept of a row, so that a million of them take little memory.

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

}  // namespace morvo
