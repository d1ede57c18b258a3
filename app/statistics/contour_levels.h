#pragma once

// The levels at which a density is contoured.

#include "density_grid.h"

#include <span>
#include <vector>

namespace morvo {

inline constexpr int most_default_levels = 9;

// Whole multiples of a step, from one step up to the highest density: the
// smallest step of 1, 2, 5, 10, 20, 50 ... (% for Schmidt) or of 2, 4, 10,
// 20, 40, 100 ... (sigma for Kamb's densities, whose contours go by 2 sigma) that gives
// at most most_default_levels levels. None when the density stays below
// the first step.
std::vector<double> default_levels(double highest_density, DensityMethod method);

// Throws StatisticsError unless the levels are finite and rise.
void check_levels(std::span<const double> levels);

}  // namespace morvo
