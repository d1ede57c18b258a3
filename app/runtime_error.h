#pragma once

#include <stdexcept>
#include <string>

namespace morvo {

// An error raised by the program's arithmetic or by the printing service.
// Its message is the text the user sees in the error box.
class RuntimeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace messages {
inline constexpr const char* division_by_zero = "Division by zero";
inline constexpr const char* invalid_operation = "Invalid floating point operation";
inline constexpr const char* float_division_by_zero = "Floating point division by zero";
inline constexpr const char* float_overflow = "Floating point overflow";
inline constexpr const char* integer_overflow = "Integer overflow";
}  // namespace messages

}  // namespace morvo
