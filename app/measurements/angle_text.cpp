#include "angle_text.h"

#include "measurement.h"
#include "reading_error.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <system_error>
#include <utility>

namespace morvo {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The number a text starts with ("12", "12.5", ".5", "-3", "+3"), in fixed
// notation, and how many characters it takes.
struct Leading {
    double value;
    std::size_t length;
    bool too_large;
};

// The most digits of a plain decimal, and the powers of ten it is divided
// by: all below 2^53, so a double holds them exactly.
constexpr int most_plain_digits = 15;
constexpr std::array<double, most_plain_digits + 1> exact_powers_of_ten = {
    1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

// A plain decimal of at most 15 digits, such as "-48.37" or "5.", read
// without from_chars: its digits make a whole number a double holds
// exactly, and one division by an exact power of ten rounds it once,
// correctly, to the number from_chars reads. None for any other text,
// which from_chars reads instead.
std::optional<Leading> plain_decimal(std::string_view text)
{
    std::size_t i = text.starts_with('-') ? 1 : 0;
    std::uint64_t digits = 0;
    int count = 0;
    int decimals = 0;
    bool point = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (is_digit(c)) {
            digits = digits * 10 + static_cast<std::uint64_t>(c - '0');
            ++count;
            decimals += point ? 1 : 0;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    // An exponent is left to from_chars, which reads fixed notation only
    // and so stops at it, as this does.
    if (count == 0 || count > most_plain_digits)
        return std::nullopt;
    const double magnitude = static_cast<double>(digits) / exact_powers_of_ten[static_cast<std::size_t>(decimals)];
    return Leading{text.starts_with('-') ? -magnitude : magnitude, i, false};
}

std::optional<Leading> leading_number(std::string_view text)
{
    std::size_t start = 0;
    if (!text.empty() && text[0] == '+')
        start = 1;
    const std::string_view rest = text.substr(start);
    // from_chars also reads "inf" and "nan", which no field means.
    const std::size_t first_digit = start == 0 && rest.starts_with('-') ? 1 : 0;
    if (first_digit >= rest.size() || !(is_digit(rest[first_digit]) || rest[first_digit] == '.'))
        return std::nullopt;
    if (const auto plain = plain_decimal(rest))
        return Leading{plain->value, start + plain->length, false};
    double value = 0;
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), value, std::chars_format::fixed);
    if (error == std::errc::invalid_argument)
        return std::nullopt;
    return Leading{value, start + static_cast<std::size_t>(end - rest.data()), error == std::errc::result_out_of_range};
}

std::optional<double> whole_number(std::string_view text, bool& too_large)
{
    const auto number = leading_number(text);
    if (!number || number->length != text.size())
        return std::nullopt;
    too_large = number->too_large;
    return number->value;
}

std::string said(std::string_view name, std::string_view text)
{
    std::string s(name);
    s += ' ';
    s += quoted(text);
    return s;
}

// Why a text is not a number, with a hint for a decimal comma.
std::string not_a_number(std::string_view name, std::string_view text, std::string_view nor = {})
{
    std::string s = said(name, text) + " is not a number";
    s += nor;
    if (text.find(',') != std::string_view::npos)
        s += " (decimals take a point, not a comma)";
    return s;
}

bool between(double value, double low, double high) { return value >= low && value <= high; }

// N30E: the letters and the angle between them.
struct Bearing {
    char from;
    std::string_view angle;
    char to;
};

std::optional<Bearing> as_bearing(std::string_view text)
{
    if (text.size() < 3)
        return std::nullopt;
    const char from = upper(text.front());
    const char to = upper(text.back());
    if ((from != 'N' && from != 'S') || (to != 'E' && to != 'W'))
        return std::nullopt;
    const std::string_view angle = text.substr(1, text.size() - 2);
    bool too_large = false;
    if (!whole_number(angle, too_large))
        return std::nullopt;
    return Bearing{from, angle, to};
}

// The azimuths of the direction letters a dip may carry.
std::optional<double> compass_azimuth(std::string_view letters)
{
    static constexpr std::array<std::string_view, 8> points = {"N", "NE", "E", "SE", "S", "SW", "W", "NW"};
    if (letters.size() > 2)
        return std::nullopt;
    std::string upper_letters;
    for (const char c : letters)
        upper_letters += upper(c);
    for (std::size_t i = 0; i < points.size(); ++i)
        if (points[i] == upper_letters)
            return 45.0 * static_cast<double>(i);
    return std::nullopt;
}

// A number with only letters after it (45SE, 35NE): the number and the
// letters, or a FieldError naming the field.
std::pair<Leading, std::string_view> number_and_letters(std::string_view text, std::string_view name)
{
    const auto number = leading_number(text);
    const std::string_view letters = number ? text.substr(number->length) : text;
    bool only_letters = true;
    for (const char c : letters)
        only_letters = only_letters && is_letter(c);
    if (!number || !only_letters)
        throw FieldError(not_a_number(name, text));
    return {*number, letters};
}

}  // namespace

double azimuth_difference(double a, double b)
{
    const double d = normalised_azimuth(a - b);
    return d > 180.0 ? 360.0 - d : d;
}

bool is_numeric_field(std::string_view text)
{
    return leading_number(text).has_value() || as_bearing(text).has_value();
}

double read_azimuth(std::string_view text, std::string_view name)
{
    if (const auto bearing = as_bearing(text)) {
        bool too_large = false;
        const double angle = *whole_number(bearing->angle, too_large);
        if (too_large || !between(angle, 0, 90))
            throw FieldError(said(name, text) + " is not a quadrant bearing: its angle is not between 0 and 90");
        const double from_north = bearing->to == 'E' ? angle : -angle;
        return normalised_azimuth(bearing->from == 'N' ? from_north : 180.0 - from_north);
    }
    bool too_large = false;
    const auto value = whole_number(text, too_large);
    if (!value)
        throw FieldError(not_a_number(name, text, " nor a quadrant bearing such as N30E"));
    if (too_large || !between(*value, 0, 360))
        throw FieldError(said(name, text) + " is not between 0 and 360");
    return normalised_azimuth(*value);
}

Dip read_dip(std::string_view text)
{
    const auto [number, letters] = number_and_letters(text, "dip");
    if (number.too_large || !between(number.value, 0, 90))
        throw FieldError(said("dip", text) + " is not between 0 and 90");
    Dip dip{number.value + 0.0, std::nullopt};
    if (!letters.empty()) {
        dip.towards = compass_azimuth(letters);
        if (!dip.towards)
            throw FieldError(said("dip", text) + ": " + quoted(letters)
                             + " is not a direction (N, NE, E, SE, S, SW, W or NW)");
    }
    return dip;
}

Rake read_rake(std::string_view text)
{
    const auto [number, letters] = number_and_letters(text, "rake");
    if (letters.empty()) {
        if (number.too_large || !between(number.value, 0, 180))
            throw FieldError(said("rake", text) + " is not between 0 and 180");
        return {number.value + 0.0, std::nullopt};
    }
    const auto side = compass_azimuth(letters);
    if (!side)
        throw FieldError(said("pitch", text) + ": " + quoted(letters)
                         + " is not a direction (N, NE, E, SE, S, SW, W or NW)");
    if (number.too_large || !between(number.value, 0, 90))
        throw FieldError(said("pitch", text) + " is not between 0 and 90");
    return {number.value + 0.0, side};
}

double read_plunge(std::string_view text)
{
    bool too_large = false;
    const auto value = whole_number(text, too_large);
    if (!value)
        throw FieldError(not_a_number("plunge", text));
    if (too_large || !between(*value, -90, 90))
        throw FieldError(said("plunge", text) + " is not between -90 and 90");
    return *value;
}

}  // namespace morvo
