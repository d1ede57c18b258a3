#pragma once

// The density grid as CSV, one node within the primitive circle a row:
// x,y,trend,plunge,density, with x and y in the device units of a
// rendering and the trend and plunge of the node's lower-hemisphere
// direction in degrees. On an upper-hemisphere net x and y are where the
// node is drawn there (unit_disc_to_device), the place of the upward end
// of the axis that the trend and plunge name by its downward end, as the
// statistics do; the rows run from the north of the page, west to east,
// on either hemisphere.

#include "density_grid.h"
#include "projection.h"

#include <ostream>

namespace morvo {

// Throws StatisticsError when the stream fails.
void write_density_csv(std::ostream& out, const DensityGrid& grid, const NetPlane& device);

}  // namespace morvo
