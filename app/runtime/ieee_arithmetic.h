#pragma once

// What the program's rounding and its degree sine and cosine rely on:
// every double operation rounded once, to double, as IEEE 754 has it.
// Adding and taking away 1.5 * 2^52 gives the nearest whole number only
// then; under -ffast-math (or -fassociative-math) the compiler may fold the
// two away, and with wider intermediates (FLT_EVAL_METHOD other than 0) the
// sum is not rounded where it must be. Such builds are refused here.

#include <cfloat>

#if defined(__FAST_MATH__) || defined(__ASSOCIATIVE_MATH__)
#error "Morvo's arithmetic needs IEEE double rounding: build without -ffast-math and -fassociative-math"
#endif
#if !defined(FLT_EVAL_METHOD) || FLT_EVAL_METHOD != 0
#error "Morvo's arithmetic needs every double operation rounded to double (FLT_EVAL_METHOD 0, such as SSE2)"
#endif
