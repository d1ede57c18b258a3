#pragma once

namespace morvo {

// A page in millimetres, landscape, with the margins outside its printable area.
struct PageLayout {
    double width;
    double height;
    double left;
    double top;
    double right;
    double bottom;
};

// Landscape from the driver's portrait page, turned a quarter turn counter-
// clockwise: its top margin was the portrait page's left one.
PageLayout landscape(double portrait_width, double portrait_length, double left, double top, double right,
                     double bottom);

// Landscape A4 with no margins.
inline constexpr PageLayout landscape_a4{297.0, 210.0, 0.0, 0.0, 0.0, 0.0};

}  // namespace morvo
