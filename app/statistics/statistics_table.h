#pragma once

// The statistics of data sets as a table to read, each undefined figure
// named with the reason.

#include "orientation_statistics.h"

#include <ostream>
#include <span>

namespace morvo {

// Throws StatisticsError when the stream fails.
void write_statistics_table(std::ostream& out, std::span<const OrientationStatistics> datasets);

}  // namespace morvo
