#pragma once

// Numbers as text, the same in every locale.

#include <string>

namespace morvo {

// The shortest text that reads back as the same double ("0.1", "1e-07").
std::string number_text(double value);

// Fixed-point text with the given number of decimals ("12.30").
std::string fixed_text(double value, int decimals);

}  // namespace morvo
