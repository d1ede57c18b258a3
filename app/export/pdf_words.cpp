/*
 * Numbers the characters of a page's unseen words in order of first appearance and writes what a
 * PDF font needs to show and read them. put_show fills the shared tables as it emits codes, while
 * widths and character_map only read them, so both describe just the text shown before they are
 * called. Code n belongs to entry n - 1 of the character and width tables, which grow together.
 */
#include "pdf_words.h"

#include "whole_number_text.h"

#include <algorithm>
#include <cstddef>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace morvo {
namespace {

// Writes the lowest `digits` hex digits, highest first; bits above them are dropped.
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
        // For U+1F600, `above` is 0xF600, which gives <D83DDE00>.
        const unsigned above = static_cast<unsigned>(c) - 0x10000;
        put_hex(out, 0xd800 + (above >> 10), 4);
        put_hex(out, 0xdc00 + (above & 0x3ff), 4);
    } else {
        put_hex(out, c <= 0xffff ? static_cast<unsigned>(c) : 0xfffd, 4);
    }
    out += '>';
}

}  // namespace

void PdfWords::put_show(std::string& out, const std::u32string& text, const std::vector<int>& widths)
{
    out += "/W0 1 Tf <";
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char32_t c = text[i];
        // An already known character keeps its code, as emplace then changes nothing.
        auto [known, added] = codes_.emplace(c, static_cast<unsigned>(characters_.size() + 1));
        // Two bytes a code: past 65,535 characters, the last code stands in.
        const unsigned code = std::min(known->second, 0xffffu);
        // The tables grow only for a code of their own, so they stop at 65,535 entries. A missing
        // width counts as 500, and one below 1 is raised to 1.
        if (added && code == known->second) {
            characters_.push_back(c);
            widths_.push_back(i < widths.size() ? std::max(widths[i], 1) : 500);
        }
        put_hex(out, code, 4);
    }
    out += "> Tj";
}

std::string PdfWords::widths() const
{
    std::string out = "/W [1 [";
    for (const int width : widths_) {
        put_int(out, width);
        out += ' ';
    }
    // The last space becomes the inner bracket: widths 500 and 600 give "/W [1 [500 600]]".
    out.back() = ']';
    return out + ']';
}

std::string PdfWords::character_map() const
{
    std::string out = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                      "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                      "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                      "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    // At most a hundred mappings a block.
    for (std::size_t first = 0; first < characters_.size(); first += 100) {
        const std::size_t last = std::min(characters_.size(), first + 100);
        put_int(out, last - first);
        out += " beginbfchar\n";
        for (std::size_t i = first; i < last; ++i) {
            out += '<';
            put_hex(out, static_cast<unsigned>(i + 1), 4);
            out += "> ";
            put_utf16(out, characters_[i]);
            out += '\n';
        }
        out += "endbfchar\n";
    }
    return out + "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
}

}  // namespace morvo
