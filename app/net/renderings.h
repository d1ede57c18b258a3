#pragma once

// The net's two renderings, described once: the window's picture and the
// printed page. Whoever draws either (the window, printing, morvo-net, the
// benchmarks, the tests) takes its figures from here.

#include "canvas.h"
#include "net.h"

#include <cstdint>
#include <optional>

namespace morvo {

// The window's picture: 680 x 680 pixels at 96 dots per inch, holding the
// net of radius 300 pixels at its centre.
inline constexpr int picture_width = 680;
inline constexpr int picture_height = 680;
inline constexpr int screen_dots_per_inch = 96;
inline constexpr std::int32_t screen_radius = 300;

// The printed page's surface has 300 device units per inch; the net is
// drawn on it at echelle units per centimetre, which is very nearly that.
inline constexpr int page_units_per_inch = 300;
// The resolution at which echelle units per centimetre are true size.
inline constexpr double true_size_units_per_inch = echelle * 2.54;

struct PictureSize {
    int width;
    int height;
};

// What a plot sets up around the net: the resolution its font points are
// turned into device units with, the surface's pen and font, and for the
// window's picture its size, wiped before each net.
struct Rendering {
    double units_per_inch;
    Pen pen;
    Font font;
    std::optional<PictureSize> picture;
};

// The window's picture, with the surface's own pen and font.
Rendering screen_rendering();

// The printed page: black one-unit pen, 6-point "Times Roman", on a surface
// of page_units_per_inch (or true_size_units_per_inch for a page at true
// size).
Rendering paper_rendering(double units_per_inch = page_units_per_inch);

// Wipes the picture: white inside a one-pixel black frame, one pixel in from
// each edge, with the canvas's pen.
void wipe_picture(Canvas& canvas, PictureSize picture);

// Gives the canvas the rendering's pen and font, wipes the picture where the
// rendering has one, and draws the net with a step of pas degrees. Throws
// what draw_net throws, with what was drawn left on the canvas.
void plot(Canvas& canvas, std::int32_t pas, const Rendering& rendering, const NetParams& net);

}  // namespace morvo
