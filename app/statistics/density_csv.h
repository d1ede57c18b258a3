#pragma once

// The density grid as CSV, one node within the primitive circle a row:
// x,y,trend,plunge,density, with x and y in the device units of a
// rendering and the trend and plunge of the node's lower-hemisphere
// direction in degrees.

#include "density_grid.h"
#include "projection.h"

#include <ostream>

namespace morvo {

// Throws StatisticsError when the stream fails.
void write_density_csv(std::ostream& out, const DensityGrid& grid, const NetPlane& device);

}  // namespace morvo
