#pragma once

// Why a text of measurements cannot be read, as the user reads it:
// "bedding.csv:12:2: dip '95' is not between 0 and 90" (source, line,
// column of the field, and what is wrong with it).

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace morvo {

class ReadingError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// "source:line:column: message"; a line or a column of 0 is left out.
ReadingError reading_error(std::string_view source, std::int64_t line, std::int64_t column, std::string_view message);

// A field's text for a message, between single quotes: control characters
// shown as escapes, a long text cut short.
std::string quoted(std::string_view text);

}  // namespace morvo
