#pragma once

// How wide a text is set, reckoned before it is drawn so that a legend or a
// label can be placed and fitted: each character by the advance width it
// has in Helvetica's metrics, which Liberation Sans (the PDF's words) and
// Arial share, and which is at least as wide as Times for nearly every
// character.

#include <string_view>

namespace morvo {

// The width of the UTF-8 text in ems of its type: characters outside ASCII
// are reckoned 0.75 em, and those of the CJK blocks and beyond a whole em.
double text_width_ems(std::string_view text);

// The same in device units for type of that height (its em), rounded up.
int text_width(std::string_view text, int type_height);

}  // namespace morvo
