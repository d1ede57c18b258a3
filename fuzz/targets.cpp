#include "targets.h"

#include "arithmetic.h"
#include "conversions.h"
#include "net.h"
#include "renderings.h"
#include "runtime_error.h"

#include <cerrno>
#include <cmath>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include <locale.h>

namespace morvo::fuzz {
namespace {

[[noreturn]] void fail(const char* what, std::string_view input)
{
    std::fprintf(stderr, "property broken: %s for \"%.*s\"\n", what, static_cast<int>(std::min<std::size_t>(input.size(), 200)),
                 input.data());
    std::abort();
}

std::string_view as_text(const std::uint8_t* data, std::size_t size)
{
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
    if (i == std::string_view::npos)
        return false;
    if (text[i] == '+' || text[i] == '-')
        ++i;
    return i < text.size() && text.find_first_not_of("0123456789", i) == std::string_view::npos;
}

// Checks each drawing operation as it comes, keeping nothing.
class CheckingCanvas : public Canvas {
public:
    void line_to(int x, int y) override { set_position({x, y}); ++lines; }
    void rectangle(int, int, int, int) override {}
    void ellipse(int x1, int y1, int x2, int y2) override
    {
        if (x2 - x1 != y2 - y1)
            std::abort();  // the centre mark is round
    }
    void fill_rect(int, int, int, int) override {}
    void text_out(int, int, const std::string& text) override
    {
        if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos || std::stoi(text) > 180)
            std::abort();  // labels are whole degrees from 0 to 180
    }
    long lines = 0;
};

}  // namespace

int step_text(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text = as_text(data, size);
    const std::int32_t value = text_to_int(text);
    if (is_plain_integer(text)) {
        const std::string copy(text);
        errno = 0;
        const long long expected = std::strtoll(copy.c_str(), nullptr, 10);
        if (errno == 0 && expected >= INT32_MIN && expected <= INT32_MAX && value != expected)
            fail("a plain whole number reads as itself", text);
    }
    return 0;
}

int radius_text(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text = as_text(data, size);
    double value = 0;
    try {
        value = to_held_real(text_to_real(text));
    } catch (const RuntimeError& e) {
        if (std::strcmp(e.what(), messages::float_overflow) != 0)
            fail("only an overflow is raised", text);
        return 0;
    }
    if (!std::isfinite(value) || std::fabs(value) > held_real_max)
        fail("the radius is held in range", text);
    if (is_plain_integer(text)) {
        static const locale_t c_locale = newlocale(LC_ALL_MASK, "C", locale_t{});
        const std::string copy(text);
        const double expected = strtod_l(copy.c_str(), nullptr, c_locale);
        if (std::fabs(expected) <= held_real_max && std::fabs(expected) >= held_real_min && value != expected)
            fail("a plain number reads as itself", text);
    }
    return 0;
}

int construction(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const bool paper = data[0] & 1;
    const std::string_view rest = as_text(data + 1, size - 1);
    const std::size_t newline = rest.find('\n');
    const std::string_view step = rest.substr(0, newline);
    const std::string_view radius = newline == std::string_view::npos ? std::string_view("8") : rest.substr(newline + 1);

    CheckingCanvas canvas;
    try {
        const std::int32_t pas = text_to_int(step);
        const NetParams params = paper ? paper_net(to_held_real(text_to_real(radius))) : screen_net(screen_radius, picture_width, picture_height);
        draw_net(canvas, pas, params);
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

}  // namespace morvo::fuzz
