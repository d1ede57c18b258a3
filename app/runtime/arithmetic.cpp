/*
 * Holds the throwing helpers behind the header's inline checks, along with the larger operations.
 * Failures leave as a RuntimeError, except in MulDiv, which returns -1, a value that a valid
 * calculation can give too.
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
    // The quotient, 2147483648, does not fit, and dividing anyway would be undefined behaviour.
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
    // 0 / 0 and NaN / 0 are invalid operations, while 5 / 0 counts as a division by zero.
    if (dividend == 0.0 || std::isnan(dividend))
        throw RuntimeError(messages::invalid_operation);
    throw RuntimeError(messages::float_division_by_zero);
}

std::int32_t MulDiv(std::int32_t a, std::int32_t b, std::int32_t c)
{
    if (c == 0)
        return -1;
    const std::int64_t product = static_cast<std::int64_t>(a) * b;
    // Magnitudes: |a * b| is at most 2^62, so twice it plus |c| fits.
    const std::uint64_t magnitude = product < 0 ? 0 - static_cast<std::uint64_t>(product) : product;
    const std::uint64_t divisor = c < 0 ? 0 - static_cast<std::uint64_t>(static_cast<std::int64_t>(c))
                                        : static_cast<std::uint64_t>(c);
    // Doubling keeps the added half divisor whole: 7 * 1 / 2 gives (14 + 2) / 4 = 4, and -7 gives
    // -4 once the sign is back.
    const std::uint64_t rounded = (2 * magnitude + divisor) / (2 * divisor);
    const bool negative = (product < 0) != (c < 0);
    constexpr std::uint64_t int_max = std::numeric_limits<std::int32_t>::max();
    // The negative side reaches one further, so -2147483648 is still a result.
    if (rounded > int_max + (negative ? 1 : 0))
        return -1;
    const std::int64_t result = negative ? -static_cast<std::int64_t>(rounded) : static_cast<std::int64_t>(rounded);
    return static_cast<std::int32_t>(result);
}

double to_held_real(double x)
{
    const double magnitude = std::fabs(checked_real(x));
    if (magnitude > held_real_max)
        throw RuntimeError(messages::float_overflow);
    if (magnitude < held_real_min)
        return 0.0;
    return x;
}

}  // namespace morvo
