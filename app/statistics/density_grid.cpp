#include "density_grid.h"

#include "cone_counter.h"
#include "statistics_error.h"

#include <cmath>
#include <cstddef>
#include <string>

namespace morvo {

CountingCone counting_cone(DensityMethod method, std::int64_t n)
{
    if (n <= 0)
        throw StatisticsError("There are no measurements to count a density from");
    const double count = static_cast<double>(n);
    if (method == DensityMethod::schmidt)
        return {1.0 - 0.01, 100.0 / count};
    const double area = 9.0 / (count + 9.0);
    const double sigma = std::sqrt(count * area * (1.0 - area));
    return {1.0 - area, 1.0 / sigma};
}

double grid_coordinate(int index, int size)
{
    return static_cast<double>(2 * index - (size - 1)) / static_cast<double>(size - 1);
}

bool grid_node_inside(int column, int row, int size)
{
    const std::int64_t a = 2 * std::int64_t{column} - (size - 1);
    const std::int64_t b = 2 * std::int64_t{row} - (size - 1);
    const std::int64_t r = size - 1;
    return a * a + b * b <= r * r;
}

Direction plane_direction(Projection projection, double u, double v)
{
    // The net's sphere has x to the east, y to the south and z downward.
    const SpherePoint p = unproject(projection, u, v, 1.0);
    return {p.x, -p.y, p.z};
}

Direction DensityGrid::node_direction(int column, int row) const
{
    return plane_direction(projection, grid_coordinate(column, size), grid_coordinate(row, size));
}

DensityGrid density_grid(std::span<const Direction> data, DensityMethod method, Projection projection, int size)
{
    if (size < smallest_grid || size > largest_grid)
        throw StatisticsError("The density grid must have from " + std::to_string(smallest_grid) + " to " +
                              std::to_string(largest_grid) + " nodes a side, not " + std::to_string(size));
    const auto n = static_cast<std::int64_t>(data.size());
    DensityGrid grid{size, projection, method, n, counting_cone(method, n), {}, {}};
    const ConeCounter counter(data, grid.cone.cos_angle);
    const auto nodes = static_cast<std::size_t>(size) * static_cast<std::size_t>(size);
    grid.counts.reserve(nodes);
    grid.density.reserve(nodes);
    for (int row = 0; row < size; ++row) {
        for (int column = 0; column < size; ++column) {
            const std::int64_t c = counter.count(grid.node_direction(column, row));
            grid.counts.push_back(c);
            grid.density.push_back(static_cast<double>(c) * grid.cone.density_per_count);
        }
    }
    return grid;
}

}  // namespace morvo
