#include "pdf_words.h"

#include "whole_number_text.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace morvo {
namespace {

// Helvetica's own codes of Latin-1's printable characters stand for them.
bool latin1_printable(char32_t c) { return (c >= 0x20 && c < 0x7f) || (c >= 0xa0 && c <= 0xff); }

// The codes left to the other characters: the control codes, and those
// that Latin-1 leaves to its control characters.
constexpr unsigned char spare_codes[] = {
    0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0a, 0x0b, 0x0c, 0x0d, 0x0e, 0x0f, 0x10,
    0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x1a, 0x1b, 0x1c, 0x1d, 0x1e, 0x1f, 0x7f,
    0x80, 0x81, 0x82, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x8a, 0x8b, 0x8c, 0x8d, 0x8e, 0x8f,
    0x90, 0x91, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97, 0x98, 0x99, 0x9a, 0x9b, 0x9c, 0x9d, 0x9e, 0x9f};

void put_hex(std::string& out, unsigned value, int digits)
{
    constexpr const char* hex = "0123456789ABCDEF";
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4)
        out += hex[(value >> shift) & 0xf];
}

// The character in UTF-16, as a character map gives it: "<0421>", or a
// surrogate pair beyond the first plane.
void put_utf16(std::string& out, char32_t c)
{
    out += '<';
    if (c > 0xffff && c <= 0x10ffff) {
        const unsigned above = static_cast<unsigned>(c) - 0x10000;
        put_hex(out, 0xd800 + (above >> 10), 4);
        put_hex(out, 0xdc00 + (above & 0x3ff), 4);
    } else {
        put_hex(out, c <= 0xffff ? static_cast<unsigned>(c) : 0xfffd, 4);
    }
    out += '>';
}

// A byte of a literal string: escaped where the string's syntax would
// take it for itself, or a line end would be read otherwise.
void put_string_byte(std::string& out, unsigned char code)
{
    if (code == '(' || code == ')' || code == '\\') {
        out += '\\';
        out += static_cast<char>(code);
    } else if (code < 0x20 || code >= 0x7f) {
        out += '\\';
        for (int shift = 6; shift >= 0; shift -= 3)
            out += static_cast<char>('0' + ((code >> shift) & 7));
    } else {
        out += static_cast<char>(code);
    }
}

}  // namespace

int PdfWords::code_in(Font& font, char32_t c) const
{
    if (latin1_printable(c))
        return static_cast<int>(c);
    const auto known = font.codes.find(c);
    if (known != font.codes.end())
        return known->second;
    if (font.characters.size() == std::size(spare_codes))
        return -1;
    const unsigned char code = spare_codes[font.characters.size()];
    font.codes.emplace(c, code);
    font.characters.push_back(c);
    return code;
}

void PdfWords::put_show(std::string& out, const std::u32string& text, const std::vector<int>& widths)
{
    if (fonts_.empty())
        fonts_.emplace_back();
    // The latest font is the one that still has codes to give.
    std::size_t shown_in = fonts_.size();
    bool open = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char32_t c = text[i];
        int code = code_in(fonts_.back(), c);
        if (code < 0) {
            fonts_.emplace_back();
            code = code_in(fonts_.back(), c);
        }
        if (shown_in != fonts_.size() - 1) {
            if (open)
                out += ") Tj ";
            shown_in = fonts_.size() - 1;
            out += "/W";
            put_int(out, shown_in);
            out += " 1 Tf (";
            open = true;
        }
        int& width = fonts_.back().widths[static_cast<std::size_t>(code)];
        if (width == 0 && i < widths.size())
            width = std::max(widths[i], 1);
        put_string_byte(out, static_cast<unsigned char>(code));
    }
    if (open)
        out += ") Tj";
}

std::string PdfWords::widths(std::size_t font) const
{
    // Codes never shown take half the size.
    std::string out = "/FirstChar 0 /LastChar 255 /Widths [";
    for (const int width : fonts_.at(font).widths) {
        put_int(out, width == 0 ? 500 : width);
        out += ' ';
    }
    out.back() = ']';
    return out;
}

std::string PdfWords::character_map(std::size_t font) const
{
    std::string out = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                      "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                      "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                      "1 begincodespacerange\n<00> <FF>\nendcodespacerange\n"
                      "2 beginbfrange\n<20> <7E> <0020>\n<A0> <FF> <00A0>\nendbfrange\n";
    const std::vector<char32_t>& characters = fonts_.at(font).characters;
    // At most a hundred mappings a block.
    for (std::size_t first = 0; first < characters.size(); first += 100) {
        const std::size_t last = std::min(characters.size(), first + 100);
        put_int(out, last - first);
        out += " beginbfchar\n";
        for (std::size_t i = first; i < last; ++i) {
            out += '<';
            put_hex(out, spare_codes[i], 2);
            out += "> ";
            put_utf16(out, characters[i]);
            out += '\n';
        }
        out += "endbfchar\n";
    }
    return out + "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
}

}  // namespace morvo
