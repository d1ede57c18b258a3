#pragma once

// Paints a window's client area as a vertical gradient of 256 horizontal
// bands, from one colour at the top to another at the bottom.

#include "canvas.h"
#include "colour.h"

#include <cstdint>

namespace morvo {

// The window area the gradient is painted on.
class ClientArea {
public:
    virtual ~ClientArea() = default;
    virtual int client_width() const = 0;
    virtual int client_height() const = 0;
    virtual Canvas& canvas() = 0;
    // The red-green-blue value of a colour, system colours resolved.
    virtual Colour colour_to_rgb(Colour colour) const = 0;
};

class GradientPainter {
public:
    // Paints the client area on its canvas: colour_from in the top band,
    // colour_to in the bottom one.
    void paint(ClientArea& area, Colour colour_from, Colour colour_to);

private:
    std::uint8_t start_red_ = 0, start_green_ = 0, start_blue_ = 0;
    std::uint8_t red_ = 0, green_ = 0, blue_ = 0;
    std::int32_t red_difference_ = 0, green_difference_ = 0, blue_difference_ = 0;
};

}  // namespace morvo
