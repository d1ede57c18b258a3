#pragma once

// The sine and cosine of an angle given in degrees, as measurements give
// their angles. The angle is first brought to within 45 degrees of a whole
// number of right angles, exactly, since a multiple of 90 in degrees needs
// no rounding as one of pi/2 in radians does; the multiples of 90 degrees
// then give exactly 0 and 1, and the rest takes a few terms of the series.
// Both are within two units in the last place of the true values, and
// cost a fraction of the library's sin and cos on radians.

#include <cmath>
#include <cstdint>
#include <numbers>

namespace morvo {

struct SineCosine {
    double sine;
    double cosine;
};

inline SineCosine sine_cosine_of_degrees(double degrees)
{
    // Angles this large (and NaN) have lost their fractions of a degree
    // anyway; the library is left to them.
    if (!(std::fabs(degrees) < 0x1p40)) {
        const double radians = degrees * (std::numbers::pi / 180);
        return {std::sin(radians), std::cos(radians)};
    }
    // The nearest whole number of right angles, by the same shift as a
    // rounding to a whole number, and what is left over: exact, as both
    // terms are whole multiples of the angle's last place.
    constexpr double shift = 0x1.8p52;
    const double quarters = (degrees / 90 + shift) - shift;
    const double rest = degrees - quarters * 90;
    const double x = rest * (std::numbers::pi / 180);
    const double x2 = x * x;
    // The Taylor series to x^17 and x^18: for |x| <= pi/4 the first term
    // left out is below a tenth of a unit in the last place.
    const double sine =
        x + x * x2 * (-1.0 / 6 + x2 * (1.0 / 120 + x2 * (-1.0 / 5040 + x2 * (1.0 / 362880 + x2 * (-1.0 / 39916800
            + x2 * (1.0 / 6227020800 + x2 * (-1.0 / 1307674368000 + x2 * (1.0 / 355687428096000))))))));
    const double cosine =
        (1.0 - 0.5 * x2)
        + x2 * x2 * (1.0 / 24 + x2 * (-1.0 / 720 + x2 * (1.0 / 40320 + x2 * (-1.0 / 3628800 + x2 * (1.0 / 479001600
            + x2 * (-1.0 / 87178291200 + x2 * (1.0 / 20922789888000 + x2 * (-1.0 / 6402373705728000))))))));
    // Turned by the right angles: 0 - v rather than -v, so that a zero
    // stays +0.
    switch (static_cast<std::int64_t>(quarters) & 3) {
    case 0:
        return {sine, cosine};
    case 1:
        return {cosine, 0.0 - sine};
    case 2:
        return {0.0 - sine, 0.0 - cosine};
    default:
        return {0.0 - cosine, sine};
    }
}

}  // namespace morvo
