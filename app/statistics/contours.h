#pragma once

// Contours of a field sampled on the density grid's nodes, by marching
// squares: the field is taken linear along each cell edge, a node counts as
// "at or above" the level when its value is >= the level, and a cell whose
// opposite corners differ (a saddle) joins its corners above the level when
// the mean of its four corners is at or above it, and parts them otherwise.
//
// Everything is in the grid's plane coordinates (density_grid.h), cut to
// the primitive circle unless asked otherwise. The circle's arcs are drawn
// through rim_vertices points at fixed angles.

#include "density_grid.h"
#include "projection.h"

#include <limits>
#include <span>
#include <vector>

namespace morvo {

// Values at the nodes of a size x size grid, row by row from the north.
struct GridField {
    int size;
    std::span<const double> values;
};

inline GridField density_field(const DensityGrid& grid)
{
    return {grid.size, grid.density};
}

enum class Clip { primitive_circle, none };

inline constexpr int rim_vertices = 1440;

// A contour line; a closed one's last point joins its first.
struct Polyline {
    std::vector<PlanePoint> points;
    bool closed = false;
};

// A closed ring of points, the last joining the first.
using Ring = std::vector<PlanePoint>;

// The lines where the field crosses the level, with the part at or above
// the level on their left (turning from +u toward +v).
std::vector<Polyline> contour_lines(const GridField& field, double level, Clip clip = Clip::primitive_circle);

// The region where the field is at or above the level, as rings: outer
// boundaries turn from +u toward +v, holes the other way, to be filled by
// the non-zero winding rule.
std::vector<Ring> level_region(const GridField& field, double level, Clip clip = Clip::primitive_circle);

// The area between one level and the next (the last band reaching up to
// infinity), to be filled by the non-zero winding rule.
struct FilledBand {
    double lower;
    double upper = std::numeric_limits<double>::infinity();
    std::vector<Ring> rings;
};

// One band per level; the levels must rise (check_levels).
std::vector<FilledBand> filled_bands(const GridField& field, std::span<const double> levels,
                                     Clip clip = Clip::primitive_circle);

}  // namespace morvo
