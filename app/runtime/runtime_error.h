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
// The printing service's.
inline constexpr const char* no_default_printer = "There is no default printer currently selected";
inline constexpr const char* settings_unreadable = "Operation not supported on selected printer";
inline constexpr const char* printer_not_valid = "Printer selected is not valid";
inline constexpr const char* printing_in_progress = "Printing in progress";
inline constexpr const char* not_printed = "The page was not printed: ";
inline constexpr const char* not_previewed = "The page was not previewed: ";
inline constexpr const char* page_waits = "The page waits to be printed: ";
}  // namespace messages

}  // namespace morvo
