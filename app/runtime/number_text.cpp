#include "number_text.h"

#include <array>
#include <charconv>
#include <system_error>

namespace morvo {

std::string number_text(double value)
{
    // The shortest round trip of any double fits in 32 characters.
    std::array<char, 32> buffer{};
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value + 0.0);
    if (error != std::errc{})
        return "?";
    return std::string(buffer.data(), end);
}

std::string fixed_text(double value, int decimals)
{
    // A double's whole part has at most 309 digits.
    std::array<char, 400> buffer{};
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value + 0.0,
                                            std::chars_format::fixed, decimals);
    if (error != std::errc{})
        return "?";
    std::string text(buffer.data(), end);
    // A small negative value rounded to nothing is no negative number.
    if (text.front() == '-' && text.find_first_not_of("-0.") == std::string::npos)
        text.erase(0, 1);
    return text;
}

}  // namespace morvo
