#include "conversions.h"

#include "arithmetic.h"
#include "runtime_error.h"

#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <new>
#include <string>
#include <utility>

#include <locale.h>

namespace morvo {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

int hex_value(char c)
{
    if (is_digit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::size_t skip_spaces(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    return i;
}

std::int32_t from_bits(std::uint32_t bits) { return static_cast<std::int32_t>(bits); }

// A whole number as read, and whether it ran to the end of the text.
struct IntReading {
    std::int32_t value;
    bool whole;
};

IntReading read_hex(std::string_view digits)
{
    std::uint32_t value = 0;
    std::size_t count = 0;
    while (count < digits.size() && count < 8 && hex_value(digits[count]) >= 0)
        value = value * 16 + static_cast<std::uint32_t>(hex_value(digits[count++]));
    return {count == 0 ? 0 : from_bits(value), count > 0 && count == digits.size()};
}

IntReading read_int(std::string_view text)
{
    std::size_t i = skip_spaces(text);
    if (i < text.size() && text[i] == '$')
        return read_hex(text.substr(i + 1));

    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';

    // The magnitude may reach 2^31 so that the most negative value reads;
    // a digit that would take it further ends the number.
    constexpr std::uint64_t limit = 2147483648u;
    const std::size_t first_digit = i;
    std::uint64_t magnitude = 0;
    while (i < text.size() && is_digit(text[i])) {
        const std::uint64_t next = magnitude * 10 + static_cast<std::uint64_t>(text[i] - '0');
        if (next > limit)
            break;
        magnitude = next;
        ++i;
    }
    if (i == first_digit)
        return {0, false};

    const auto bits = static_cast<std::uint32_t>(magnitude);
    const bool read_to_end = i == text.size();
    return {from_bits(read_to_end && negative ? 0u - bits : bits), read_to_end};
}

// The C locale, which keeps "." the decimal point whatever the process's.
locale_t c_locale()
{
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t{});
    if (locale == locale_t{})
        throw std::bad_alloc();
    return locale;
}

// The real that begins the text: where it starts (after the spaces) and
// ends, and the digits of its mantissa; none when the text does not begin
// with a number.
struct RealScan {
    std::size_t start;
    std::size_t end;
    std::string mantissa_digits;
};

RealScan scan_real(std::string_view text)
{
    std::size_t i = skip_spaces(text);
    const std::size_t number_start = i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;

    std::string mantissa_digits;
    while (i < text.size() && is_digit(text[i]))
        mantissa_digits += text[i++];
    if (mantissa_digits.empty())
        return {number_start, i, {}};
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && is_digit(text[i]))
            mantissa_digits += text[i++];
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-'))
            ++j;
        const std::size_t exponent_start = j;
        while (j < text.size() && is_digit(text[j]))
            ++j;
        if (j > exponent_start)
            i = j;
    }
    return {number_start, i, std::move(mantissa_digits)};
}

}  // namespace

std::int32_t text_to_int(std::string_view text) { return read_int(text).value; }

double text_to_real(std::string_view text)
{
    const RealScan scan = scan_real(text);
    if (scan.mantissa_digits.empty())
        return 0.0;
    if (scan.end != text.size()) {
        double whole = 0.0;
        for (char digit : scan.mantissa_digits)
            whole = whole * 10.0 + (digit - '0');
        return checked_real(whole);
    }

    // The text has been checked to hold only a plain decimal number, so the
    // C library reads it, in the C locale.
    const std::string number(text.substr(scan.start));
    errno = 0;
    const double value = strtod_l(number.c_str(), nullptr, c_locale());
    if (errno == ERANGE && std::isinf(value))
        throw RuntimeError(messages::float_overflow);
    return value;
}

bool is_whole_int_text(std::string_view text) { return read_int(text).whole; }

bool is_whole_real_text(std::string_view text)
{
    const RealScan scan = scan_real(text);
    return !scan.mantissa_digits.empty() && scan.end == text.size();
}

}  // namespace morvo
