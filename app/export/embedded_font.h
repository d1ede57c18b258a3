#pragma once

// A font for a PDF's searchable words, embedded as the subset of its glyphs
// that the words use: a document that a journal's preflight checks must
// carry every font it names. The font is Liberation Sans (metrics of
// Helvetica), found through fontconfig and cut down by HarfBuzz's subsetter.

#include <cstdint>
#include <string>
#include <vector>

namespace morvo {

struct EmbeddedFont {
    std::string postscript_name;       // "LiberationSans"
    std::string program;               // the subset font file (TrueType)
    std::vector<std::uint16_t> glyphs;  // the glyph of each character asked for, 0 where it has none
    // The font's measures in thousandths of its size, as a PDF font
    // descriptor gives them.
    int ascent;
    int descent;
    int cap_height;
    int italic_angle;
    int bbox[4];
};

// The subset of the font that shows the characters. Throws RenderError
// when the font cannot be found or cut down.
EmbeddedFont embedded_font(const std::vector<char32_t>& characters);

}  // namespace morvo
