#include "text_width.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace morvo {
namespace {

// Thousandths of an em, for the characters from the space to the tilde.
constexpr std::array<std::uint16_t, 95> ascii_widths = {
    278, 278, 355, 556, 556, 889, 667, 191, 333, 333, 389, 584, 278, 333, 278, 278,  // space to /
    556, 556, 556, 556, 556, 556, 556, 556, 556, 556,                                // 0 to 9
    278, 278, 584, 584, 584, 556, 1015,                                              // : to @
    667, 667, 722, 722, 667, 611, 778, 722, 278, 500, 667, 556, 833,                 // A to M
    722, 778, 667, 778, 722, 667, 611, 722, 667, 944, 667, 667, 611,                 // N to Z
    278, 278, 278, 469, 556, 333,                                                    // [ to `
    556, 556, 500, 556, 556, 278, 556, 556, 222, 222, 500, 222, 833,                 // a to m
    556, 556, 556, 556, 333, 500, 278, 556, 500, 722, 500, 500, 500,                 // n to z
    334, 260, 334, 584,                                                              // { to ~
};

constexpr double other_width = 0.75;  // Greek, accented Latin, symbols: wider than most
// The thousandths are rounded: each character is reckoned wider by as much.
constexpr double rounding = 0.001;
constexpr double wide_width = 1.0;   // CJK and beyond
constexpr char32_t first_wide = 0x2E80;

}  // namespace

double text_width_ems(std::string_view text)
{
    double thousandths = 0;
    double others = 0;
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x80) {
            if (byte >= 0x20 && byte < 0x7F)
                thousandths += ascii_widths[byte - 0x20] + rounding * 1000;
            ++i;
            continue;
        }
        // A lead byte and its continuations; a stray continuation or a
        // sequence cut short counts as one character.
        std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        char32_t code = length == 4 ? byte & 0x07u : length == 3 ? byte & 0x0Fu : byte & 0x1Fu;
        std::size_t taken = 1;
        while (taken < length && i + taken < text.size()
               && (static_cast<unsigned char>(text[i + taken]) & 0xC0) == 0x80) {
            code = (code << 6) | (static_cast<unsigned char>(text[i + taken]) & 0x3Fu);
            ++taken;
        }
        others += (taken == length && length >= 3 && code >= first_wide) ? wide_width : other_width;
        i += taken;
    }
    return thousandths / 1000 + others;
}

int text_width(std::string_view text, int type_height)
{
    return static_cast<int>(std::ceil(text_width_ems(text) * type_height));
}

}  // namespace morvo
