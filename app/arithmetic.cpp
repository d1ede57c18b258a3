#include "arithmetic.h"

#include "runtime_error.h"

#include <cmath>
#include <limits>

namespace morvo {

std::int32_t int_div(std::int32_t a, std::int32_t b)
{
    if (b == 0)
        throw RuntimeError(messages::division_by_zero);
    if (a == std::numeric_limits<std::int32_t>::min() && b == -1)
        throw RuntimeError(messages::integer_overflow);
    return a / b;
}

std::int32_t checked_add(std::int32_t a, std::int32_t b)
{
    std::int32_t sum;
    if (__builtin_add_overflow(a, b, &sum))
        throw RuntimeError(messages::integer_overflow);
    return sum;
}

std::int32_t checked_sub(std::int32_t a, std::int32_t b)
{
    std::int32_t difference;
    if (__builtin_sub_overflow(a, b, &difference))
        throw RuntimeError(messages::integer_overflow);
    return difference;
}

std::int32_t round_to_int(double x)
{
    // nearbyint rounds half to even in the default rounding mode.
    const double r = std::nearbyint(x);
    if (!(r >= -2147483648.0 && r <= 2147483647.0))
        throw RuntimeError(messages::invalid_operation);
    return static_cast<std::int32_t>(r);
}

double real_div(double a, double b)
{
    if (b == 0.0) {
        if (a == 0.0 || std::isnan(a))
            throw RuntimeError(messages::invalid_operation);
        throw RuntimeError(messages::float_division_by_zero);
    }
    return checked_real(a / b);
}

double checked_real(double x)
{
    if (std::isnan(x))
        throw RuntimeError(messages::invalid_operation);
    if (std::isinf(x))
        throw RuntimeError(messages::float_overflow);
    return x;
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
