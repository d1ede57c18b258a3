#pragma once

// The bins of a rose diagram: a whole number of degrees each, from north
// clockwise, [0, w), [w, 2w) ... up to 360, and how many azimuths fall in
// each.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace morvo {

// Whether bins of the width tile an arc of so many degrees from north: a
// width of 1 to 360 that divides it.
bool bins_tile(std::int32_t bin_degrees, std::int32_t arc_degrees);

class AzimuthBins {
public:
    // Throws StatisticsError for a width that does not tile the circle.
    explicit AzimuthBins(std::int32_t bin_degrees);

    // Counts the azimuth, degrees, in the bin it lies in: an azimuth on an
    // edge in the bin it begins, 360 as 0. Throws StatisticsError for one
    // that is not a finite number.
    void add(double azimuth);

    std::int32_t bin_degrees() const { return bin_degrees_; }
    // The kth bin's count, from [0, w) on.
    const std::vector<std::int64_t>& counts() const { return counts_; }

private:
    std::int32_t bin_degrees_;
    std::vector<std::int64_t> counts_;
};

}  // namespace morvo
