/*
 * Fixes how typed text becomes a number, including text that is only partly a number. Two tables
 * feed the parameterized tests: step texts go through text_to_int, radius texts through
 * text_to_real and then to_held_real, which narrows the range. Separate tests cover what a table
 * of values cannot: overflow errors, very long input and the process's locale. Malformed text is
 * expected to yield a value rather than an error; only radius values beyond the held range throw.
 */
#include "arithmetic.h"
#include "conversions.h"
#include "runtime_error.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>

using namespace morvo;

namespace {

struct IntCase {
    std::string text;
    std::int32_t value;
};

class StepText : public testing::TestWithParam<IntCase> {};

TEST_P(StepText, ReadsAsTheRuntimeDoes)
{
    // The quotes make leading blanks, tabs and empty texts visible in a failure message.
    EXPECT_EQ(text_to_int(GetParam().text), GetParam().value) << '"' << GetParam().text << '"';
}

constexpr std::int32_t int_min = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t int_max = std::numeric_limits<std::int32_t>::max();

// Some values come from 32-bit wrapping: 2147483648 is accepted and held as int_min, but the last
// digit of 2147483649 is refused, leaving 214748364. That refused digit counts as an unread
// character, so "-2147483649" loses its sign as "-10x" does. Cases are named by index, since test
// names cannot hold such texts; inserting one renumbers those after it.
INSTANTIATE_TEST_SUITE_P(
    Table, StepText,
    testing::Values(
        // Whole texts.
        IntCase{"10", 10}, IntCase{"   10", 10}, IntCase{"-10", -10}, IntCase{"+10", 10},
        IntCase{"007", 7}, IntCase{"0", 0}, IntCase{"-0", 0},
        IntCase{"2147483647", int_max}, IntCase{"-2147483648", int_min},
        IntCase{"2147483648", int_min},
        // Hexadecimal.
        IntCase{"$0A", 10}, IntCase{"$a", 10}, IntCase{" $ff", 255}, IntCase{"$FFFFFFFF", -1},
        IntCase{"$7FFFFFFF", int_max}, IntCase{"$123456789", 0x12345678},
        // Nothing that begins a number.
        IntCase{"", 0}, IntCase{"   ", 0}, IntCase{"\t10", 0}, IntCase{"+", 0}, IntCase{"-", 0},
        IntCase{"$", 0}, IntCase{"$G", 0}, IntCase{"+$10", 0}, IntCase{"- 5", 0},
        IntCase{"abc", 0}, IntCase{"\xd9\xa3", 0},  // ARABIC-INDIC DIGIT THREE
        // Other characters after the number: the digits read, without the sign.
        IntCase{"10x", 10}, IntCase{"-10x", 10}, IntCase{"10 ", 10}, IntCase{"1e3", 1},
        IntCase{"12\n", 12}, IntCase{"$1Fz", 31},
        // Overflow stops at the digit that would overflow.
        IntCase{"-2147483649", 214748364}, IntCase{"2147483649", 214748364},
        IntCase{"99999999999999999999", 999999999}, IntCase{"21474836480", int_min}),
    [](const testing::TestParamInfo<IntCase>& info) { return "case_" + std::to_string(info.index); });

struct RealCase {
    std::string text;
    double value;
};

class RadiusText : public testing::TestWithParam<RealCase> {};

TEST_P(RadiusText, ReadsAsTheRuntimeDoes)
{
    // The comparison treats -0.0 and 0.0 as equal, so the "-0" case does not check the sign of
    // zero.
    EXPECT_EQ(to_held_real(text_to_real(GetParam().text)), GetParam().value) << '"' << GetParam().text << '"';
}

// When anything is left unread, the sign, point and exponent lose their meaning: "8.5 " gives 85
// because the point is skipped, and "1.25e2x" gives 125 because reading stops at the e. A comma
// also stops it, so "8,5" gives 8.
INSTANTIATE_TEST_SUITE_P(
    Table, RadiusText,
    testing::Values(
        RealCase{"8.5", 8.5}, RealCase{"1e1", 10}, RealCase{"  8", 8}, RealCase{"-8.5", -8.5},
        RealCase{"+2.5E-1", 0.25}, RealCase{"8.", 8}, RealCase{"1e-39", 0}, RealCase{"1e-40", 0},
        RealCase{"1e-400", 0}, RealCase{"1.7e38", 1.7e38}, RealCase{"-0", 0},
        // Nothing that begins a number.
        RealCase{"", 0}, RealCase{"-", 0}, RealCase{"abc", 0}, RealCase{".5", 0},
        RealCase{"nan", 0}, RealCase{"inf", 0}, RealCase{"\t8", 0},
        // Other characters after the number: its digits as one whole number.
        RealCase{"8,5", 8}, RealCase{"8.5 ", 85}, RealCase{"-8x", 8}, RealCase{"8e", 8},
        RealCase{"1.25e2x", 125}),
    [](const testing::TestParamInfo<RealCase>& info) { return "case_" + std::to_string(info.index); });

TEST(RadiusText, BeyondTheHeldRangeOverflows)
{
    // 1.7e38 is still accepted in the table above, so the limit lies between it and 2e38. The last
    // text ends in x to overflow by way of the whole-number reading.
    for (const char* text : {"2e38", "1e39", "-1e39", "1e400", "99999999999999999999999999999999999999999x"})
        EXPECT_THROW(
            {
                try {
                    to_held_real(text_to_real(text));
                } catch (const RuntimeError& e) {
                    EXPECT_STREQ(e.what(), "Floating point overflow") << text;
                    // Thrown again so that EXPECT_THROW, outside this block, still sees the
                    // exception.
                    throw;
                }
            },
            RuntimeError)
            << text;
}

TEST(RadiusText, AMegabyteOfDigitsOverflowsWithoutHanging)
{
    std::string digits(1 << 20, '7');
    EXPECT_THROW(to_held_real(text_to_real(digits)), RuntimeError);
    // The trailing x sends the same 1048576 digits through the reading for malformed text.
    EXPECT_THROW(to_held_real(text_to_real(digits + "x")), RuntimeError);
}

// scripts/test builds a German locale (decimal comma) into the folder
// MORVO_LOCALE_DIR names.
TEST(RadiusText, ReadsThePointWhateverTheLocale)
{
    const char* locale_dir = std::getenv("MORVO_LOCALE_DIR");
    if (locale_dir == nullptr || *locale_dir == '\0')
        GTEST_SKIP() << "MORVO_LOCALE_DIR is not set: run the tests through scripts/test for a locale with a decimal comma";
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    // Copied because a later setlocale call may overwrite the string the pointer refers to; the
    // LOCPATH value is copied for the same reason before setenv replaces it.
    const std::string saved = previous ? previous : "C";
    const char* previous_path = std::getenv("LOCPATH");
    const std::optional<std::string> saved_path = previous_path ? std::optional<std::string>(previous_path) : std::nullopt;
    // Must come before setlocale, which looks for the German locale in this folder.
    setenv("LOCPATH", locale_dir, 1);
    const bool german = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    const bool decimal_comma = german && *std::localeconv()->decimal_point == ',';
    const double read = text_to_real("8.5");
    // Locale and environment belong to the whole process, so both are restored before any
    // assertion: a failing ASSERT_TRUE returns at once and would leave the comma in place for
    // later tests.
    std::setlocale(LC_NUMERIC, saved.c_str());
    if (saved_path)
        setenv("LOCPATH", saved_path->c_str(), 1);
    else
        unsetenv("LOCPATH");

    // Without a decimal comma in force, reading 8.5 correctly would prove nothing.
    ASSERT_TRUE(decimal_comma) << "no locale with a decimal comma in " << locale_dir;
    EXPECT_EQ(read, 8.5);
}

}  // namespace
