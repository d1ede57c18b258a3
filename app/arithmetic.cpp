/*
 * Divides whole numbers and turns results that cannot be held into RuntimeErrors. The throw_
 * functions never return, and the two that take a value choose their message by it.
 */
#include "arithmetic.h"

#include "runtime_error.h"

#include <cmath>
#include <limits>

namespace morvo {

std::int32_t int_div(std::int32_t a, std::int32_t b)
{
    if (b == 0)
        throw RuntimeError(messages::division_by_zero);
    // The quotient would be 2147483648, one past the largest value, which C++ leaves undefined.
    if (a == std::numeric_limits<std::int32_t>::min() && b == -1)
        throw_integer_overflow();
    return a / b;
}

void throw_integer_overflow() { throw RuntimeError(messages::integer_overflow); }

void throw_invalid_operation() { throw RuntimeError(messages::invalid_operation); }

void throw_non_finite(double x)
{
    if (std::isnan(x))
        throw RuntimeError(messages::invalid_operation);
    throw RuntimeError(messages::float_overflow);
}

void throw_zero_divisor(double dividend)
{
    if (dividend == 0.0 || std::isnan(dividend))
        throw RuntimeError(messages::invalid_operation);
    throw RuntimeError(messages::float_division_by_zero);
}

double to_held_real(double x)
{
    // A NaN or an infinity has already thrown here, so the comparisons below see a finite size.
    const double magnitude = std::fabs(checked_real(x));
    if (magnitude > held_real_max)
        throw RuntimeError(messages::float_overflow);
    // Both 1e-39 and -1e-39 become plain 0.0.
    if (magnitude < held_real_min)
        return 0.0;
    return x;
}

}  // namespace morvo
