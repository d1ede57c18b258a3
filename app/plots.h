#pragma once

// What the screen and paper plots set up around the net itself.

#include "canvas.h"

#include <cstdint>

namespace morvo {

// The screen net's radius in pixels.
inline constexpr std::int32_t screen_radius = 300;

// Wipes the picture: white inside a one-pixel black frame, one pixel in from
// each edge, with the canvas's pen.
void wipe_picture(Canvas& canvas, int width, int height);

// The printed page's pen and font: black, one device unit; 6-point Times.
Pen paper_pen();
Font paper_font();

}  // namespace morvo
