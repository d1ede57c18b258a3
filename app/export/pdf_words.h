#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace morvo {

// The words laid unseen under a PDF page's drawn text, for readers to find
// and copy. They are shown in one font whose codes (CIDs) are given to the
// characters as they come, each code telling readers the character it
// stands for; the font is embedded (see embedded_font.h).
class PdfWords {
public:
    // Appends the operators that show the characters from the text
    // position: the font (at size 1) and their codes. Each character
    // advances by its width, in thousandths of the font's size, as the drawn
    // text does; a code keeps the width it was first shown with.
    void put_show(std::string& out, const std::u32string& text, const std::vector<int>& widths);

    bool empty() const { return characters_.empty(); }
    // The characters shown, code 1 first.
    const std::vector<char32_t>& characters() const { return characters_; }
    // The font's /W entry: the widths of its codes.
    std::string widths() const;
    // The map of the codes to their characters, as the font's /ToUnicode stream.
    std::string character_map() const;

private:
    std::map<char32_t, unsigned> codes_;
    std::vector<char32_t> characters_;
    std::vector<int> widths_;  // of code 1 onwards
};

}  // namespace morvo
