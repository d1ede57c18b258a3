#pragma once

#include "colour.h"

#include <QColor>

namespace morvo {

// The red-green-blue value a colour value stands for, system colours
// resolved through the application's palette.
Colour resolve_colour(Colour colour);

// The platform colour a colour value stands for.
QColor to_qcolor(Colour colour);

}  // namespace morvo
