#pragma once

// The runtime's checked arithmetic: every operation either gives its exact
// result or throws a RuntimeError with the runtime's message, so no infinity,
// NaN, wrapped integer or undefined behaviour ever reaches a drawing.

#include <cstdint>

namespace morvo {

// Whole-number division truncating toward zero ("div").
std::int32_t int_div(std::int32_t a, std::int32_t b);

std::int32_t checked_add(std::int32_t a, std::int32_t b);
std::int32_t checked_sub(std::int32_t a, std::int32_t b);

// Nearest whole number, an exact half going to the even neighbour.
// A NaN or a value outside the signed 32-bit range is an invalid operation.
std::int32_t round_to_int(double x);

// a / b, with a zero divisor raising the runtime's error.
double real_div(double a, double b);

// Passes a finite value through; a NaN is an invalid operation and an
// infinity an overflow.
double checked_real(double x);

// The radius is held in a six-byte real: magnitudes above its largest value
// overflow, magnitudes below its smallest normal value become 0.
inline constexpr double held_real_max = (2.0 - 0x1p-39) * 0x1p126;  // about 1.7e38
inline constexpr double held_real_min = 0x1p-128;                     // about 2.9e-39
double to_held_real(double x);

}  // namespace morvo
