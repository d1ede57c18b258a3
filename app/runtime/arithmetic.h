#pragma once

// The runtime's checked arithmetic: every operation either gives its exact
// result or throws a RuntimeError with the runtime's message, so no infinity,
// NaN, wrapped integer or undefined behaviour ever reaches a drawing.

#include "ieee_arithmetic.h"

#include <cmath>
#include <cstdint>

namespace morvo {

// Throw the runtime's errors; kept out of line so the checks stay cheap.
[[noreturn]] void throw_integer_overflow();
[[noreturn]] void throw_invalid_operation();
[[noreturn]] void throw_non_finite(double x);
[[noreturn]] void throw_zero_divisor(double dividend);

// Whole-number division truncating toward zero ("div").
std::int32_t int_div(std::int32_t a, std::int32_t b);

inline std::int32_t checked_add(std::int32_t a, std::int32_t b)
{
    std::int32_t sum;
    if (__builtin_add_overflow(a, b, &sum))
        throw_integer_overflow();
    return sum;
}

inline std::int32_t checked_sub(std::int32_t a, std::int32_t b)
{
    std::int32_t difference;
    if (__builtin_sub_overflow(a, b, &difference))
        throw_integer_overflow();
    return difference;
}

// Adding and taking away 1.5 * 2^52 leaves the nearest whole number, half
// to even in the default rounding mode as nearbyint has it, for every x
// below 2^51 in size, without a call into the maths library; larger ones
// come out near themselves, far outside the range below.
inline constexpr double rounding_shift = 0x1.8p52;
// The range of a rounded whole number, as reals.
inline constexpr double lowest_int32 = -2147483648.0;
inline constexpr double highest_int32 = 2147483647.0;

// Nearest whole number, an exact half going to the even neighbour.
// A NaN or a value outside the signed 32-bit range is an invalid operation.
inline std::int32_t round_to_int(double x)
{
    const double r = (x + rounding_shift) - rounding_shift;
    if (!(r >= lowest_int32 && r <= highest_int32))
        throw_invalid_operation();
    return static_cast<std::int32_t>(r);
}

// Passes a finite value through; a NaN is an invalid operation and an
// infinity an overflow.
inline double checked_real(double x)
{
    if (!std::isfinite(x))
        throw_non_finite(x);
    return x;
}

// a / b, with a zero divisor raising the runtime's error.
inline double real_div(double a, double b)
{
    if (b == 0.0)
        throw_zero_divisor(a);
    return checked_real(a / b);
}

// a * b / c without overflow, rounded to the nearest whole number with an
// exact half going away from zero; -1 when c is 0 or the result does not
// fit, as the system's own MulDiv gives.
std::int32_t MulDiv(std::int32_t a, std::int32_t b, std::int32_t c);

// Points to device units at a resolution, rounded to the nearest unit.
inline int points_to_pixels(int points, int dots_per_inch) { return MulDiv(points, dots_per_inch, 72); }

// The radius is held in a six-byte real: magnitudes above its largest value
// overflow, magnitudes below its smallest normal value become 0.
inline constexpr double held_real_max = (2.0 - 0x1p-39) * 0x1p126;  // about 1.7e38
inline constexpr double held_real_min = 0x1p-128;                     // about 2.9e-39
double to_held_real(double x);

}  // namespace morvo
