/*
 * Pins down the whole-number and real arithmetic at its edges: exact halves, the ends of the
 * 32-bit range, zero divisors and results too large to hold. Ordinary results are compared as
 * values. Failures are compared as text: error_of runs the call and hands back the message of the
 * RuntimeError it throws, so one comparison covers both that it failed and how. MulDiv is the
 * exception, answering -1 where the others throw.
 */
#include "arithmetic.h"
#include "runtime_error.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

using namespace morvo;

namespace {

// A call that returns normally gives "no error", so a missing throw shows up as a plain mismatch.
// An exception of another type passes through and fails the test.
std::string error_of(const std::function<void()>& action)
{
    try {
        action();
    } catch (const RuntimeError& e) {
        return e.what();
    }
    return "no error";
}

TEST(Rounding, HalvesGoToTheEvenNeighbour)
{
    EXPECT_EQ(round_to_int(0.5), 0);
    EXPECT_EQ(round_to_int(1.5), 2);
    EXPECT_EQ(round_to_int(2.5), 2);
    EXPECT_EQ(round_to_int(-0.5), 0);
    EXPECT_EQ(round_to_int(-1.5), -2);
    EXPECT_EQ(round_to_int(2.4999), 2);
    EXPECT_EQ(round_to_int(-2.5001), -3);
    EXPECT_EQ(round_to_int(2147483647.4), 2147483647);
    EXPECT_EQ(round_to_int(-2147483648.5), -2147483648);

    // The nearest whole number as nearbyint gives it, around zero, at the
    // range's ends and just beside halves, whatever way it is worked out.
    for (const double whole : {0.0, 1.0, 2.0, 1e6, 2147483646.0, -1.0, -2.0, -3e8, -2147483647.0}) {
        for (const double off : {0.0, 0.25, 0.5, 0.75, -0.25, -0.5, -0.75}) {
            // Each point is tried with its neighbouring doubles too: around 2.5, which goes to 2,
            // the next double up must already give 3.
            for (const double x : {whole + off, std::nextafter(whole + off, 0.0), std::nextafter(whole + off, 1e10),
                                   std::nextafter(whole + off, -1e10)}) {
                // The cast to int is defined only inside this range, so the guard must stay if the
                // list of wholes grows.
                if (std::nearbyint(x) >= -2147483648.0 && std::nearbyint(x) <= 2147483647.0) {
                    EXPECT_EQ(round_to_int(x), static_cast<int>(std::nearbyint(x))) << std::hexfloat << x;
                }
            }
        }
    }
}

TEST(Rounding, OutsideTheWholeNumberRangeIsAnInvalidOperation)
{
    // 2147483647.5 fails because its even neighbour, 2147483648, does not fit, while -2147483648.5
    // above rounds to -2147483648, which does.
    for (double x : {2147483647.5, -2147483649.0, 0x1p51, -0x1p52, 1e300, std::nan(""), HUGE_VAL, -HUGE_VAL})
        EXPECT_EQ(error_of([x] { round_to_int(x); }), "Invalid floating point operation") << x;
}

TEST(WholeNumbers, DivisionTruncatesTowardZero)
{
    EXPECT_EQ(int_div(180, 7), 25);
    EXPECT_EQ(int_div(180, -7), -25);
    EXPECT_EQ(int_div(180, -181), 0);
    EXPECT_EQ(int_div(-7, 2), -3);
}

TEST(WholeNumbers, ErrorsInsteadOfUndefinedResults)
{
    constexpr auto min = std::numeric_limits<std::int32_t>::min();
    constexpr auto max = std::numeric_limits<std::int32_t>::max();
    EXPECT_EQ(error_of([] { int_div(180, 0); }), "Division by zero");
    // The quotient would be 2147483648, one more than the largest value.
    EXPECT_EQ(error_of([] { int_div(min, -1); }), "Integer overflow");
    EXPECT_EQ(error_of([] { checked_add(max, 1); }), "Integer overflow");
    EXPECT_EQ(error_of([] { checked_sub(min, 1); }), "Integer overflow");
    EXPECT_EQ(checked_add(max, min), -1);
}

TEST(Reals, DivisionAndNonFiniteResultsRaiseTheRuntimeErrors)
{
    EXPECT_EQ(error_of([] { real_div(0.0, 0.0); }), "Invalid floating point operation");
    EXPECT_EQ(error_of([] { real_div(1.0, 0.0); }), "Floating point division by zero");
    EXPECT_EQ(error_of([] { real_div(1e300, 1e-300); }), "Floating point overflow");
    EXPECT_EQ(error_of([] { checked_real(std::nan("")); }), "Invalid floating point operation");
    EXPECT_EQ(real_div(1e-300, 1e300), 0.0);  // underflow passes silently
}

TEST(MulDiv, RoundsExactHalvesAwayFromZero)
{
    EXPECT_EQ(MulDiv(32, 692, 256), 87);    // 86.5
    EXPECT_EQ(MulDiv(-32, 692, 256), -87);
    EXPECT_EQ(MulDiv(32, -692, 256), -87);
    EXPECT_EQ(MulDiv(-32, -692, 256), 87);
    EXPECT_EQ(MulDiv(1, 1, 3), 0);
    EXPECT_EQ(MulDiv(2, 1, 3), 1);
    EXPECT_EQ(MulDiv(-2, 1, 3), -1);
    EXPECT_EQ(MulDiv(128, 208, 255), 104);
    EXPECT_EQ(MulDiv(255, -208, 255), -208);
}

TEST(MulDiv, ComputesProductsBeyondThirtyTwoBits)
{
    constexpr auto max = std::numeric_limits<std::int32_t>::max();
    constexpr auto min = std::numeric_limits<std::int32_t>::min();
    EXPECT_EQ(MulDiv(max, max, max), max);
    EXPECT_EQ(MulDiv(min, min, min), min);
    EXPECT_EQ(MulDiv(100000, 100000, 1000000), 10000);
    // 4294967294 is too large, and a zero divisor gives the same -1. That is also an ordinary
    // result, as for MulDiv(-2, 1, 3), so -1 alone does not prove a failure.
    EXPECT_EQ(MulDiv(max, 2, 1), -1);  // the result itself does not fit
    EXPECT_EQ(MulDiv(5, 5, 0), -1);
}

}  // namespace
