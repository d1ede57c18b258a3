/*
 * Resolves both colours to red, green and blue, then reckons each band's channels from the start
 * colour and a signed difference and fills the band through the area's canvas.
 */
#include "gradient_painter.h"

#include "arithmetic.h"

namespace morvo {

namespace {

std::uint8_t low_byte(std::int32_t value) { return static_cast<std::uint8_t>(value & 0xFF); }

}  // namespace

void GradientPainter::paint(ClientArea& area, Colour colour_from, Colour colour_to)
{
    const Colour from = area.colour_to_rgb(colour_from);
    const Colour to = area.colour_to_rgb(colour_to);
    start_red_ = red_of(from);
    start_green_ = green_of(from);
    start_blue_ = blue_of(from);
    red_difference_ = red_of(to) - start_red_;
    green_difference_ = green_of(to) - start_green_;
    blue_difference_ = blue_of(to) - start_blue_;

    Canvas& canvas = area.canvas();
    const int left = 0;
    const int right = area.client_width();
    canvas.pen.style = PenStyle::solid;
    canvas.pen.mode = PenMode::copy;

    for (std::int32_t band = 0; band <= 255; ++band) {
        // A band's bottom and the next one's top come from the same formula, so no gap opens;
        // below 256 pixels of height some bands are empty.
        const std::int32_t top = MulDiv(band, area.client_height(), 256);
        const std::int32_t bottom = MulDiv(band + 1, area.client_height(), 256);
        // Band 0 gives the start and band 255 the end; from 200 to 100, band 51 gives 200 - 20 =
        // 180.
        red_ = low_byte(start_red_ + MulDiv(band, red_difference_, 255));
        green_ = low_byte(start_green_ + MulDiv(band, green_difference_, 255));
        blue_ = low_byte(start_blue_ + MulDiv(band, blue_difference_, 255));
        canvas.brush.colour = rgb(red_, green_, blue_);
        canvas.fill_rect(left, top, right, bottom);
    }
}

}  // namespace morvo
