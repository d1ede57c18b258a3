/*
 * Chooses evenly spaced contour levels from a density's maximum, and separately checks that a list
 * of levels is finite and rising.
 */
#include "contour_levels.h"

#include "number_text.h"
#include "statistics_error.h"

#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <string>

namespace morvo {

std::vector<double> default_levels(double highest_density, DensityMethod method)
{
    std::vector<double> levels;
    // A NaN or infinite density gives no levels, not an error.
    if (!std::isfinite(highest_density))
        return levels;
    const double first = method == DensityMethod::schmidt ? 1.0 : 2.0;
    double step = first;
    // For a Schmidt maximum of 37, steps 1 and 2 would give 37 and 18 levels; 5 gives 7, so the
    // levels run from 5 to 35.
    for (double decade = first; std::floor(highest_density / step) > most_default_levels; decade *= 10) {
        for (const double m : {1.0, 2.0, 5.0}) {
            step = decade * m;
            if (std::floor(highest_density / step) <= most_default_levels)
                break;
        }
    }
    for (int k = 1; k * step <= highest_density && k <= most_default_levels; ++k)
        levels.push_back(k * step);
    return levels;
}

void check_levels(std::span<const double> levels)
{
    for (std::size_t k = 0; k < levels.size(); ++k) {
        if (!std::isfinite(levels[k]))
            throw StatisticsError("A contour level must be a finite number");
        // Equal neighbours are refused as well as falling ones.
        if (k > 0 && !(levels[k] > levels[k - 1]))
            throw StatisticsError("The contour levels must rise: " + number_text(levels[k]) + " comes after " +
                                  number_text(levels[k - 1]));
    }
}

}  // namespace morvo
