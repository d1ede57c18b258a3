#pragma once

namespace morvo {

// Maps the font names the program uses to faces installed here.
void install_font_substitutes();

// Looks the system's fonts up now, rather than when text is first laid out.
void look_up_installed_fonts();

}  // namespace morvo
