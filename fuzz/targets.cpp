/*
 * Feeds arbitrary bytes to the program's number reading, net drawing and measurement reading, and
 * throws PropertyBroken through fail when a property does not hold. step_text and radius_text
 * compare their results with an answer worked out separately by the standard library, while
 * construction and measurement_rows check limits and which errors may be raised. The targets keep
 * no data between calls and return 0 when nothing is broken. run_for_libfuzzer turns a broken
 * property into a message and an abort.
 */
#include "targets.h"

#include "arithmetic.h"
#include "conversions.h"
#include "measurement.h"
#include "net.h"
#include "reading.h"
#include "reading_error.h"
#include "renderings.h"
#include "runtime_error.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace morvo::fuzz {
namespace {

[[noreturn]] void fail(const char* what, std::string_view input)
{
    // At most 200 characters of the input are quoted, which keeps the message short for large
    // inputs.
    throw PropertyBroken(std::string(what) + " for \"" + std::string(input.substr(0, 200)) + "\"");
}

std::string_view as_text(const std::uint8_t* data, std::size_t size)
{
    // The view borrows the fuzzer's bytes and has no terminating zero, so a caller that needs a C
    // string must copy it first.
    return {reinterpret_cast<const char*>(data), size};
}

bool is_known_error(const char* message)
{
    for (const char* known : {messages::division_by_zero, messages::invalid_operation, messages::float_division_by_zero,
                              messages::float_overflow, messages::integer_overflow})
        if (std::strcmp(message, known) == 0)
            return true;
    return false;
}

// Spaces, an optional sign and digits, and nothing else.
bool is_plain_integer(std::string_view text)
{
    std::size_t i = text.find_first_not_of(' ');
    // An empty text and one of spaces alone both end here.
    if (i == std::string_view::npos)
        return false;
    if (text[i] == '+' || text[i] == '-')
        ++i;
    // The size test refuses a lone sign: "-" leaves i at 1, the end of the text. A trailing space
    // is refused as well.
    return i < text.size() && text.find_first_not_of("0123456789", i) == std::string_view::npos;
}

// The radius text as its reading rule describes it: spaces, an optional
// sign, digits, an optional "." and digits, an optional exponent ("e" or
// "E", an optional sign, digits).
struct RealText {
    bool number = false;          // digits follow the spaces and the sign
    bool to_the_end = false;      // nothing follows the number
    std::string_view number_text; // the number from its sign on
    std::string digits;           // the digits before and after the point
    std::size_t whole_digits = 0; // how many of them lie before the point
    std::string_view exponent;    // with its sign; empty without one
};

// Splits the text without converting it. "-12.50e3x" gives the digits "1250" with 2 whole digits,
// the exponent "3" and the number text "-12.50e3", and to_the_end stays false because of the "x".
RealText scan_real(std::string_view text)
{
    // A search that finds nothing gives npos, which min turns into the end of the text, so the
    // result can always serve as an index bound.
    const auto digits_end = [text](std::size_t from) { return std::min(text.find_first_not_of("0123456789", from), text.size()); };
    RealText real;
    const std::size_t start = std::min(text.find_first_not_of(' '), text.size());
    std::size_t at = start;
    if (at < text.size() && (text[at] == '+' || text[at] == '-'))
        ++at;
    std::size_t end = digits_end(at);
    // A digit must come before the point, so ".5" is no number and every field keeps its default.
    if (end == at)
        return real;
    real.number = true;
    real.digits = text.substr(at, end - at);
    real.whole_digits = real.digits.size();
    if (end < text.size() && text[end] == '.') {
        // "5." is accepted: the point is consumed and no digits are added.
        const std::size_t fraction_end = digits_end(end + 1);
        real.digits += text.substr(end + 1, fraction_end - end - 1);
        end = fraction_end;
    }
    if (end < text.size() && (text[end] == 'e' || text[end] == 'E')) {
        const std::size_t sign = end + 1;
        const std::size_t first = sign < text.size() && (text[sign] == '+' || text[sign] == '-') ? sign + 1 : sign;
        const std::size_t exponent_end = digits_end(first);
        // Without digits after it the "e" is not part of the number. In "2e+" the end stays at the
        // "e", so to_the_end becomes false.
        if (exponent_end > first) {
            real.exponent = text.substr(sign, exponent_end - sign);
            end = exponent_end;
        }
    }
    real.to_the_end = end == text.size();
    real.number_text = text.substr(start, end - start);
    return real;
}

// Where the first significant digit of a number lies: n for 10^n; the
// exponent is cut at a billion either way, which is far enough.
long long decimal_magnitude(const RealText& real)
{
    std::string_view digits = real.exponent;
    const bool negative = digits.starts_with('-');
    if (digits.starts_with('-') || digits.starts_with('+'))
        digits.remove_prefix(1);
    long long exponent = 0;
    // The cut comes after each digit, so the product never exceeds ten billion and cannot
    // overflow, however long the exponent is.
    for (char digit : digits)
        exponent = std::min(exponent * 10 + (digit - '0'), 1000000000LL);
    const std::size_t first = std::min(real.digits.find_first_not_of('0'), real.digits.size());
    // For "0.05" the digits are "005", with 1 whole digit and the first significant one at index
    // 2: 0 + 1 - 2 - 1 = -2. For "120e3" it is 3 + 3 - 0 - 1 = 5.
    return (negative ? -exponent : exponent) + static_cast<long long>(real.whole_digits) - static_cast<long long>(first) - 1;
}

std::string decimal(double value)
{
    std::array<char, 32> text{};
    const auto [end, error] = std::to_chars(text.data(), text.data() + text.size(), value);
    return std::string(text.data(), error == std::errc() ? end : text.data());
}

// The answer radius_text compares with. The defaults mean an exact 0 without overflow.
struct ExpectedRadius {
    bool known = true;       // false where the oracle cannot tell exactly
    bool overflow = false;
    double value = 0;
    double tolerance = 0;
};

// What the radius text gives, from the reading rule, with the standard
// library's own text-to-number reading (std::from_chars) for the values.
ExpectedRadius expected_radius(std::string_view text)
{
    const RealText real = scan_real(text);
    if (!real.number)
        return {};  // a text that does not begin with a number gives 0
    ExpectedRadius expected;
    const std::size_t first_significant = real.digits.find_first_not_of('0');
    // Point, sign and exponent are all left out here: "1.5x" is expected to give 15, "-12x" gives
    // 12 and "1e5x" gives 1.
    if (!real.to_the_end) {
        // The digits read before the other characters, as one whole number.
        const std::size_t significant = first_significant == std::string::npos ? 0 : real.digits.size() - first_significant;
        // Leading zeros do not count. Forty significant digits make at least 10^39, which is taken
        // as an overflow; with 39 the answer is left open, and radius_text then skips the
        // comparison.
        if (significant >= 40)
            return {.known = true, .overflow = true};
        if (significant == 39)
            return {.known = false};
        std::from_chars(real.digits.data(), real.digits.data() + real.digits.size(), expected.value);
        // Up to 15 digits are exact; more are summed with a rounding each.
        expected.tolerance = significant <= 15 ? 0 : expected.value * 1e-14;
        return expected;
    }
    std::string_view number = real.number_text;
    // std::from_chars accepts a leading "-" but not a "+".
    if (number.front() == '+')
        number.remove_prefix(1);
    double value = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (end != number.data() + number.size())
        return {.known = false};
    // std::from_chars reports too large and too small alike and leaves value untouched, so the
    // magnitude decides: "1e400" becomes HUGE_VAL and so an overflow below, "1e-400" becomes 0.
    if (error == std::errc::result_out_of_range)
        value = decimal_magnitude(real) > 0 ? HUGE_VAL : 0.0;
    if (std::fabs(value) > held_real_max)
        return {.known = true, .overflow = true};
    // A value too small to be held is expected to read as 0.
    expected.value = std::fabs(value) < held_real_min ? 0.0 : value;
    return expected;
}

// Checks each drawing operation as it comes, keeping nothing.
class CheckingCanvas : public Canvas {
public:
    void line_to(int x, int y) override { set_position({x, y}); ++lines; }
    void rectangle(int, int, int, int) override {}
    void ellipse(int x1, int y1, int x2, int y2) override
    {
        // An ellipse is a circle when its bounding box is as wide as it is high.
        if (x2 - x1 != y2 - y1)
            fail("the centre mark is round", std::to_string(x1) + ' ' + std::to_string(y1) + ' ' + std::to_string(x2) + ' '
                                                 + std::to_string(y2));
    }
    void fill_rect(int, int, int, int) override {}
    void text_out(int, int, const std::string& text) override
    {
        // The order matters: once the text is known to be one to three digits, std::stoi cannot
        // throw.
        if (text.empty() || text.size() > 3 || text.find_first_not_of("0123456789") != std::string::npos
            || std::stoi(text) > 180)
            fail("labels are whole degrees from 0 to 180", text);
    }
    long lines = 0;
};

}  // namespace

int step_text(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text = as_text(data, size);
    // Every text is read, even one with no expected value, so that a crash in the reading shows up
    // too.
    const std::int32_t value = text_to_int(text);
    if (is_plain_integer(text)) {
        const std::string copy(text);
        // std::strtoll sets errno on a range error but does not clear it on success, so an old
        // value would hide a comparison.
        errno = 0;
        const long long expected = std::strtoll(copy.c_str(), nullptr, 10);
        // Only values that fit 32 bits are compared; for "4294967296" any result is accepted.
        if (errno == 0 && expected >= INT32_MIN && expected <= INT32_MAX && value != expected)
            fail("a plain whole number reads as itself", text);
    }
    return 0;
}

int radius_text(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text = as_text(data, size);
    double value = 0;
    bool overflow = false;
    try {
        value = to_held_real(text_to_real(text));
    } catch (const RuntimeError& e) {
        if (std::strcmp(e.what(), messages::float_overflow) != 0)
            fail("only an overflow is raised", text);
        overflow = true;
    }
    // This holds for every text, including those the oracle cannot judge below.
    if (!overflow && (!std::isfinite(value) || std::fabs(value) > held_real_max))
        fail("the radius is held in range", text);

    const ExpectedRadius expected = expected_radius(text);
    if (!expected.known)
        return 0;
    // Checked both ways: an overflow that should not happen and one that is missing.
    if (overflow != expected.overflow)
        fail(overflow ? "only a radius beyond the largest held one overflows" : "a radius beyond the largest held one overflows",
             text);
    // Written as a negated "<=" so that a NaN on either side fails as well.
    if (!overflow && !(std::fabs(value - expected.value) <= expected.tolerance))
        fail(("the radius reads as " + decimal(expected.value) + ", not " + decimal(value) + ",").c_str(), text);
    return 0;
}

// The lowest bit of the first byte picks the paper or the screen net; the rest is the step, then
// optionally a line break and the radius. The bytes "110\n5" start with an odd byte and draw a
// paper net with step 10 and radius 5.
int construction(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const bool paper = data[0] & 1;
    const std::string_view rest = as_text(data + 1, size - 1);
    const std::size_t newline = rest.find('\n');
    const std::string_view step = rest.substr(0, newline);
    // Without a line break the whole rest is the step and the radius is "8". The screen net
    // ignores the radius text.
    const std::string_view radius = newline == std::string_view::npos ? std::string_view("8") : rest.substr(newline + 1);

    // Declared outside the try block so that the segments drawn before an error are still counted
    // afterwards.
    CheckingCanvas canvas;
    try {
        const std::int32_t pas = text_to_int(step);
        const NetParams params = paper ? paper_net(to_held_real(text_to_real(radius))) : screen_net(screen_radius, picture_width, picture_height);
        draw_net(canvas, pas, params);
        // Reached only if draw_net returned, so a step of 0 must have raised an error before this.
        if (pas == 0)
            fail("a step of 0 stops the net", rest);
    } catch (const RuntimeError& e) {
        if (!is_known_error(e.what()))
            fail("only the runtime's errors are raised", rest);
    }
    if (canvas.lines > 64264)
        fail("no net has more segments than the step of 1", rest);
    return 0;
}

int measurement_rows(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    // The remainder is taken from the whole byte, so the option bits shift it too: 0x10 is 16 and
    // gives 1, planes by strike, while 0x12 is 18 and gives 0, planes by dip direction. A 2 reads
    // lines.
    const int reading = data[0] % 3;
    // The high bits choose the columns, the rows and what is kept of them,
    // as a command line may.
    ReadingOptions options{.strike = reading == 1};
    // One list names the roles of planes and of lines, so it can go with any of the three
    // readings.
    if ((data[0] & 0x10) != 0)
        options.columns = {{Role::dip, ColumnName::from_text("3")}, {Role::plunge, ColumnName::from_text("plunge")},
                           {reading == 1 ? Role::strike : Role::dip_direction, ColumnName::from_text("2")},
                           {Role::trend, ColumnName::from_text("2")}};
    if ((data[0] & 0x20) != 0)
        options.where = RowChoice{ColumnName::from_text((data[0] & 0x80) != 0 ? "type" : "1"), {"a", "b b"}};
    if ((data[0] & 0x40) != 0) {
        options.label = ColumnName::from_text("4");
        options.group = ColumnName::from_text((data[0] & 0x80) != 0 ? "type" : "1");
    }
    // The copy stays available after the stream is consumed, for counting line breaks and for
    // quoting in failures.
    const std::string text(as_text(data + 1, size - 1));
    std::istringstream in(text);
    std::vector<Plane> planes;
    std::vector<Line> lines;
    ReadingNotes notes;
    try {
        if (reading == 2)
            read_lines(in, "fuzz.csv", options, lines, &notes);
        else
            read_planes(in, "fuzz.csv", options, planes, &notes);
    } catch (const ReadingError& e) {
        // Told at a line of the text: "fuzz.csv:LINE[:COLUMN]: why".
        const std::string_view message = e.what();
        if (!message.starts_with("fuzz.csv:"))
            fail("an error names the file", message);
        std::int64_t line = 0;
        // The 9 is the length of "fuzz.csv:", so the line number starts here.
        const char* first = message.data() + 9;
        const auto [end, error] = std::from_chars(first, message.data() + message.size(), line);
        // Both characters are counted, so "\r\n" counts twice. That makes the upper bound loose
        // for such texts but never too low.
        const auto line_breaks = std::count(text.begin(), text.end(), '\n') + std::count(text.begin(), text.end(), '\r');
        if (error != std::errc{} || end == first || line < 1 || line > line_breaks + 1)
            fail("an error names a line of the text", message);
    } catch (const std::exception& e) {
        // A failure thrown in the handler above does not land here, since handlers of one try
        // block do not catch for each other.
        fail("only reading errors are raised", e.what());
    }
    // Nothing read is out of range, and no row gives two measurements.
    for (const Plane& p : planes)
        if (!(p.dip_direction >= 0 && p.dip_direction < 360 && p.dip >= 0 && p.dip <= 90))
            fail("every plane lies in range", text);
    for (const Line& l : lines)
        if (!(l.trend >= 0 && l.trend < 360 && l.plunge >= 0 && l.plunge <= 90))
            fail("every line lies in range", text);
    // One is added for a last row that has no line break after it.
    const auto rows = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n') + std::count(text.begin(), text.end(), '\r')) + 1;
    if (planes.size() + lines.size() > rows)
        fail("no more measurements than rows", text);
    const std::size_t read = planes.size() + lines.size();
    // The counts must match only where the option was set, and also after a reading error.
    if ((options.label && notes.labels.size() != read) || (options.group && notes.groups.size() != read))
        fail("a label and a group for every measurement", text);
    return 0;
}

// Only PropertyBroken is caught here; any other exception leaves the function. The abort is what
// libFuzzer sees as a crash, which makes it keep the input.
int run_for_libfuzzer(Target target, const std::uint8_t* data, std::size_t size)
{
    try {
        return target(data, size);
    } catch (const PropertyBroken& broken) {
        std::fprintf(stderr, "property broken: %s\n", broken.what());
        std::abort();
    }
}

}  // namespace morvo::fuzz
