#pragma once

// The sine and cosine of an angle given in degrees, as measurements give
// their angles. The angle is first brought to within 45 degrees of a whole
// number of right angles, exactly, since a multiple of 90 in degrees needs
// no rounding as one of pi/2 in radians does; the multiples of 90 degrees
// then give exactly 0 and 1, and the rest takes a few terms of the series.
// Both are within two units in the last place of the true values, and
// cost a fraction of the library's sin and cos on radians.

#include "ieee_arithmetic.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numbers>

namespace morvo {

struct SineCosine {
    double sine;
    double cosine;
};

// Two angles at once (a line's trend and plunge): they go through the same
// steps side by side, which the compiler gives the processor as one.
inline std::array<SineCosine, 2> sine_cosine_of_degrees(const std::array<double, 2>& degrees)
{
    // The nearest whole number of right angles, by the same shift as a
    // rounding to a whole number, and what is left over: exact, as both
    // terms are whole multiples of the angle's last place.
    constexpr double shift = 0x1.8p52;
    // The Taylor series to x^17 and x^18: for |x| <= pi/4 the first term
    // left out is below a tenth of a unit in the last place. The terms go
    // in pairs (Estrin's scheme) rather than one by one, so that the
    // processor works on several at once.
    constexpr double s[8] = {-1.0 / 6,        1.0 / 120,         -1.0 / 5040,          1.0 / 362880,
                             -1.0 / 39916800, 1.0 / 6227020800, -1.0 / 1307674368000, 1.0 / 355687428096000};
    constexpr double c[8] = {1.0 / 24,        -1.0 / 720,          1.0 / 40320,          -1.0 / 3628800,
                             1.0 / 479001600, -1.0 / 87178291200, 1.0 / 20922789888000, -1.0 / 6402373705728000};
    double quarters[2];
    double sine[2];
    double cosine[2];
    for (std::size_t i = 0; i < 2; ++i) {
        quarters[i] = (degrees[i] * (1.0 / 90) + shift) - shift;
        const double x = (degrees[i] - quarters[i] * 90) * (std::numbers::pi / 180);
        const double z = x * x;
        const double z2 = z * z;
        const double z4 = z2 * z2;
        sine[i] = x + x * z * ((s[0] + s[1] * z) + z2 * (s[2] + s[3] * z) + z4 * ((s[4] + s[5] * z) + z2 * (s[6] + s[7] * z)));
        cosine[i] = (1.0 - 0.5 * z) + z2 * ((c[0] + c[1] * z) + z2 * (c[2] + c[3] * z) + z4 * ((c[4] + c[5] * z) + z2 * (c[6] + c[7] * z)));
    }
    std::array<SineCosine, 2> out;
    for (std::size_t i = 0; i < 2; ++i) {
        // Angles this large (and NaN) have lost their fractions of a degree
        // anyway; the library is left to them.
        if (!(std::fabs(degrees[i]) < 0x1p40)) {
            const double radians = degrees[i] * (std::numbers::pi / 180);
            out[i] = {std::sin(radians), std::cos(radians)};
            continue;
        }
        // Turned by the right angles, chosen without branches, as the
        // angles of one figure fall in any quarter: 0 - v rather than -v,
        // so that a zero stays +0.
        const std::int64_t turns = static_cast<std::int64_t>(quarters[i]) & 3;
        const double along = (turns & 1) != 0 ? cosine[i] : sine[i];
        const double across = (turns & 1) != 0 ? sine[i] : cosine[i];
        out[i] = {(turns & 2) != 0 ? 0.0 - along : along, turns == 1 || turns == 2 ? 0.0 - across : across};
    }
    return out;
}

inline SineCosine sine_cosine_of_degrees(double degrees) { return sine_cosine_of_degrees({degrees, 0.0})[0]; }

}  // namespace morvo
