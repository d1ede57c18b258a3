#pragma once

// Small circles over the net: those asked for on their own, in black, and
// the cones about each line of a data set (--cone), in the data set's
// colour. The trace tells each by "small_circle T P ANGLE" (degrees) before
// its operations; where a cone rises above the horizontal it goes on from
// the opposite side of the net, as the lines it stands for do.

#include "canvas.h"
#include "figure.h"
#include "measurement_drawing.h"
#include "net.h"

namespace morvo {

void draw_cones(Canvas& canvas, const NetParams& net, const FigureRequest& request, const DeviceSizes& sizes);

}  // namespace morvo
