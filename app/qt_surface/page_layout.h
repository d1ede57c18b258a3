#pragma once

namespace morvo {

// How a landscape page lies on the portrait sheet a printer feeds: not at
// all (the sheet itself is landscape), turned a quarter turn counter-
// clockwise (its top along the sheet's left edge, as most printers turn
// landscape pages) or clockwise (its top along the sheet's right edge).
enum class Turn { none, counter_clockwise, clockwise };

// A page in millimetres as it is read, with the margins outside its
// printable area, and the turn that lays it on the sheet.
struct PageLayout {
    double width;
    double height;
    double left;
    double top;
    double right;
    double bottom;
    Turn turn = Turn::none;
};

// The landscape page read off a portrait sheet (width, length and margins
// as the sheet is fed) that it lies on with the given turn.
PageLayout landscape(double portrait_width, double portrait_length, double left, double top, double right,
                     double bottom, Turn turn = Turn::counter_clockwise);

// Landscape A4 with no margins.
inline constexpr PageLayout landscape_a4{297.0, 210.0, 0.0, 0.0, 0.0, 0.0};

}  // namespace morvo
