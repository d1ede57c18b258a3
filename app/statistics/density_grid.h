#pragma once

// The density of axial directions on the sphere, counted in a cone around
// each node of a grid that is regular on the net's plane.
//
// The plane's coordinates here are the projection's, over the net's
// radius: the outer (primitive) circle has radius 1, u grows to the east
// and v to the south, as device y grows down the page. The grid's N x N
// nodes cover the circle's square [-1, 1] x [-1, 1]; node (column i, row
// j) lies at (-1 + 2i / (N - 1), -1 + 2j / (N - 1)), row 0 at the north.
// Nodes beyond the circle look at the upper hemisphere, which for axes is
// the lower one across the centre: the density runs on smoothly over the
// rim, and contours there meet the circle where they should. The grid is
// the lower hemisphere's on either net: an upper-hemisphere net draws it,
// its contours and its bands turned half a turn about the centre
// (unit_disc_to_device), node (i, j) where node (N - 1 - i, N - 1 - j)
// lies on the lower hemisphere's, which is where the upward ends of the
// axes it counts lie.

#include "geometry.h"
#include "projection.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace morvo {

enum class DensityMethod {
    // A cone of 1 % of the hemisphere (1 - cos phi = 0.01); % per 1 % area.
    schmidt,
    // Kamb (1959): the cone whose expected count for a uniform distribution
    // is three standard deviations; multiples of sigma.
    kamb,
    // Kamb's count smoothed (Vollmer 1995): each datum weighs
    // exp(k (|cos theta| - 1)), k = 2 (1 + n / 9), theta its angle to the
    // node, and the density is 3 k (sum of the weights) / n, multiples of
    // sigma as Kamb's (uniform data give 3).
    exponential_kamb,
};

// The counting cone for n data and how a count becomes a density. For the
// exponential Kamb density, the cone outside which a datum's weight is too
// small to tell (below e^-60), and what a unit of weight is worth.
struct CountingCone {
    double cos_angle;
    double density_per_count;
};

// Throws StatisticsError when n is 0.
CountingCone counting_cone(DensityMethod method, std::int64_t n);

// The exponential Kamb density's k for n data: 2 (1 + n / 9).
double exponential_kamb_k(std::int64_t n);

inline constexpr int smallest_grid = 2;
inline constexpr int largest_grid = 1001;

// The plane coordinate of column or row `index` of a grid of `size` nodes.
double grid_coordinate(int index, int size);

// Whether node (column, row) lies on or within the primitive circle
// (decided exactly, in whole numbers).
bool grid_node_inside(int column, int row, int size);

// The unit vector at a plane point (u, v) of the given projection.
Direction plane_direction(Projection projection, double u, double v);

struct DensityGrid {
    int size;
    Projection projection;
    DensityMethod method;
    std::int64_t data_count;
    CountingCone cone;
    // size * size values, row by row from the north, west to east; no
    // counts for the exponential Kamb density, which weighs rather than
    // counts.
    std::vector<std::int64_t> counts;
    std::vector<double> density;

    double at(int column, int row) const { return density[static_cast<std::size_t>(row) * size + column]; }
    Direction node_direction(int column, int row) const;
};

// The density of the data (unit vectors) on a size x size grid.
// Throws StatisticsError for no data or a size outside
// [smallest_grid, largest_grid].
DensityGrid density_grid(std::span<const Direction> data, DensityMethod method, Projection projection,
                         int size = 101);

}  // namespace morvo
