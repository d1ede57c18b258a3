#pragma once

// Whole numbers appended to a document in full, the same in every locale.

#include <charconv>
#include <concepts>
#include <cstddef>
#include <iterator>
#include <string>
#include <system_error>

namespace morvo {

template <std::integral Whole>
void put_int(std::string& out, Whole value)
{
    char text[24];
    const auto [end, error] = std::to_chars(std::begin(text), std::end(text), value);
    if (error == std::errc{})
        out.append(text, static_cast<std::size_t>(end - text));
    else
        out += '0';
}

}  // namespace morvo
