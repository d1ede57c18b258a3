/*
 * Works out the density of axial directions at each node of a square grid on the net's plane.
 * density_grid checks the size, then takes the cone and scale from counting_cone, which refuses
 * empty data, before it visits a node. A node's indices become plane coordinates, then a
 * direction, and the count or weight found there times density_per_count is the density. Values
 * are appended row by row, the order DensityGrid::at reads them in.
 */
#include "density_grid.h"

#include "cone_counter.h"
#include "statistics_error.h"

#include <cmath>
#include <cstddef>
#include <span>
#include <string>

namespace morvo {
namespace {

// A weight below e^-60 is left out: all of them together change the
// density by less than 3 k e^-60, far below what a double of it can hold.
constexpr double negligible_exponent = 60;

// The sum of the exponential Kamb weights of the data at u.
double weight_sum(std::span<const Direction> data, const ConeCounter* near, const Direction& u, double k)
{
    if (near != nullptr)
        return near->weight_sum(u, k);
    double sum = 0;
    // The absolute value lets v and its opposite weigh the same, as both name one axis.
    for (const Direction& v : data)
        sum += std::exp(k * (std::fabs(dot(u, v)) - 1.0));
    return sum;
}

}  // namespace

double exponential_kamb_k(std::int64_t n) { return 2.0 * (1.0 + static_cast<double>(n) / 9.0); }

CountingCone counting_cone(DensityMethod method, std::int64_t n)
{
    if (n <= 0)
        throw StatisticsError("There are no measurements to count a density from");
    const double count = static_cast<double>(n);
    if (method == DensityMethod::schmidt)
        return {1.0 - 0.01, 100.0 / count};
    if (method == DensityMethod::exponential_kamb) {
        const double k = exponential_kamb_k(n);
        // For small n the cosine is negative: n = 9 gives k = 4 and 1 - 60 / 4 = -14, a cone that
        // leaves nothing out.
        return {1.0 - negligible_exponent / k, 3.0 * k / count};
    }
    // For n = 9 the area is 0.5 and sigma is sqrt(9 * 0.5 * 0.5) = 1.5, so the 4.5 counts expected
    // come to 3.
    const double area = 9.0 / (count + 9.0);
    const double sigma = std::sqrt(count * area * (1.0 - area));
    return {1.0 - area, 1.0 / sigma};
}

double grid_coordinate(int index, int size)
{
    // The numerator is a whole number, so nodes mirrored across the centre get exactly opposite
    // coordinates: of 101, index 0 gives -1, 50 gives 0 and 100 gives 1.
    return static_cast<double>(2 * index - (size - 1)) / static_cast<double>(size - 1);
}

bool grid_node_inside(int column, int row, int size)
{
    // With size 5, node (0, 2) gives 16 <= 16 and is inside; node (0, 1) gives 20 and is not.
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
    grid.density.reserve(nodes);
    if (method == DensityMethod::exponential_kamb) {
        // Few data weigh all of them everywhere; many, only those near.
        const double k = exponential_kamb_k(n);
        // The cosine passes 0 only once k exceeds 60, from n = 262 on; below that weight_sum runs
        // through all the data at each node.
        const ConeCounter* near = grid.cone.cos_angle > 0 ? &counter : nullptr;
        for (int row = 0; row < size; ++row)
            for (int column = 0; column < size; ++column)
                grid.density.push_back(weight_sum(data, near, grid.node_direction(column, row), k)
                                       * grid.cone.density_per_count);
        return grid;
    }
    grid.counts.reserve(nodes);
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
