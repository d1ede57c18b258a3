/*
 * Counts azimuths in equal bins round the circle. The constructor fixes the width and sizes the
 * counts, so adding an azimuth only has to find its index, first by division and then by
 * comparison with the bin's edges.
 */
#include "azimuth_bins.h"

#include "measurement.h"
#include "statistics_error.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace morvo {

bool bins_tile(std::int32_t bin_degrees, std::int32_t arc_degrees)
{
    // The lower bound comes first, so a width of 0 never reaches the remainder.
    return bin_degrees >= 1 && bin_degrees <= arc_degrees && arc_degrees % bin_degrees == 0;
}

AzimuthBins::AzimuthBins(std::int32_t bin_degrees) : bin_degrees_(bin_degrees)
{
    if (!bins_tile(bin_degrees, 360))
        throw StatisticsError("bins of " + std::to_string(bin_degrees) + " degrees do not divide the circle");
    counts_.assign(static_cast<std::size_t>(360 / bin_degrees), 0);
}

void AzimuthBins::add(double azimuth)
{
    if (!std::isfinite(azimuth))
        throw StatisticsError("an azimuth that is not a finite number cannot be counted");
    const double a = normalised_azimuth(azimuth);
    const double width = bin_degrees_;
    // The quotient may round across an edge; the bin's edges, whole
    // degrees, are exact, and settle it.
    auto k = static_cast<std::int64_t>(std::floor(a / width));
    if (static_cast<double>(k) * width > a)
        --k;
    else if (static_cast<double>(k + 1) * width <= a)
        ++k;
    // With 10 degree bins last is 35; an index outside 0 to 35 is held to the nearer end.
    const auto last = static_cast<std::int64_t>(counts_.size()) - 1;
    ++counts_[static_cast<std::size_t>(k < 0 ? 0 : k > last ? last : k)];
}

}  // namespace morvo
