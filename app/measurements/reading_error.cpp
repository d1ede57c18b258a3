/*
 * Puts together the text that a ReadingError carries: the place first, then the message, into
 * which callers can set a field's text through quoted(). The error is returned, not thrown, so the
 * throw stays with the caller.
 */
#include "reading_error.h"

#include <array>
#include <charconv>
#include <cstddef>

namespace morvo {
namespace {

std::string decimal(std::int64_t n)
{
    // The longest value, -9223372036854775808, takes 20 characters, so to_chars always has room.
    std::array<char, 24> digits;
    const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), n).ptr;
    return std::string(digits.data(), end);
}

}  // namespace

ReadingError reading_error(std::string_view source, std::int64_t line, std::int64_t column, std::string_view message)
{
    std::string text(source);
    if (line > 0) {
        text += ':';
        text += decimal(line);
    }
    if (column > 0) {
        text += ':';
        text += decimal(column);
    }
    text += ": ";
    text += message;
    return ReadingError(text);
}

std::string quoted(std::string_view text)
{
    constexpr std::size_t longest = 40;
    const bool cut = text.size() > longest;
    if (cut) {
        // Not in the middle of a UTF-8 character.
        std::size_t end = longest;
        // text[end] is the first byte dropped: with a two-byte character at 39 and 40, end steps
        // back to 39 and the character goes whole.
        while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xc0) == 0x80)
            --end;
        text = text.substr(0, end);
    }
    std::string out = "'";
    for (const char c : text) {
        // Where char is signed, bytes from 0x80 up would count as below 0x20 and UTF-8 letters
        // would be escaped.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '\r') {
            out += "\\r";
        } else if (byte < 0x20 || byte == 0x7f) {
            constexpr char hex[] = "0123456789abcdef";
            out += "\\x";
            out += hex[byte >> 4];
            out += hex[byte & 0xf];
        } else {
            out += c;
        }
    }
    out += cut ? "...'" : "'";
    return out;
}

}  // namespace morvo
