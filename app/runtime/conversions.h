#pragma once

// The runtime's conversions of typed text to numbers. Neither reports a
// malformed text: each gives the value the runtime's reading rules give.

#include <cstdint>
#include <string_view>

namespace morvo {

// Reads a whole number: leading spaces, then an optional "+" or "-" and
// decimal digits, or "$" and up to eight hexadecimal digits. Text that does
// not begin with a number gives 0. Where other characters follow the
// number, the digits read before them are kept without the sign.
std::int32_t text_to_int(std::string_view text);

// Reads a real: leading spaces, an optional sign, digits with an optional
// "." and fraction, an optional exponent. Text that does not begin with a
// number gives 0. Where other characters follow the number, the digits read
// before them form one whole number, without point, exponent or sign.
double text_to_real(std::string_view text);

// Whether the text is one number that the reading above takes to its end,
// with nothing after it (leading spaces are part of the reading).
bool is_whole_int_text(std::string_view text);
bool is_whole_real_text(std::string_view text);

}  // namespace morvo
