#pragma once

namespace morvo {

// Points to device units at a resolution, rounded to the nearest unit.
int points_to_pixels(int points, int dots_per_inch);

// Maps the font names the program uses to faces installed here.
void install_font_substitutes();

}  // namespace morvo
