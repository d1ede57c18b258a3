#pragma once

#include <array>
#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace morvo {

// The words laid unseen under a PDF page's drawn text, for readers to find
// and copy. They are shown in Helvetica, a font every reader has: Latin-1
// letters under their own codes, any other character under a code of its
// own in one of the page's fonts, each font telling readers which
// character each of its codes stands for.
class PdfWords {
public:
    // Appends the operators that show the characters from the text
    // position: the fonts they need (at size 1) and their strings. Each
    // character advances by its width, in thousandths of the font's size,
    // as the drawn text does; a code keeps the width it was first shown
    // with.
    void put_show(std::string& out, const std::u32string& text, const std::vector<int>& widths);

    // The fonts used, named /W0, /W1 and so on in the page's resources.
    std::size_t font_count() const { return fonts_.size(); }
    // The character map of the font, as its /ToUnicode stream.
    std::string character_map(std::size_t font) const;
    // The font's /FirstChar, /LastChar and /Widths entries.
    std::string widths(std::size_t font) const;

private:
    struct Font {
        std::map<char32_t, unsigned char> codes;  // of the characters beyond Latin-1
        std::vector<char32_t> characters;          // in the order of their codes
        std::array<int, 256> widths{};              // of each code; 0 until shown
    };
    // The code of the character in the font, given one when it is new;
    // none (-1) when the font has no code left for it.
    int code_in(Font& font, char32_t c) const;

    std::vector<Font> fonts_;
};

}  // namespace morvo
