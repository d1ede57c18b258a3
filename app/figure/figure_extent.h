#pragma once

// What a figure covers on its canvas: the net with its labels and marks,
// the caption, the measurements' symbols and labels, and the legend, so
// that a sheet can be checked to hold it before it is drawn.

#include "figure.h"
#include "legend.h"
#include "net.h"
#include "renderings.h"

#include <optional>
#include <string>

namespace morvo {

struct Extent {
    double left;
    double top;
    double right;
    double bottom;
};

// The net's own extent (its circle, labels and caption), device units,
// reckoning each label digit 0.6 of the type's height wide and each line
// 1.2 of it high.
Extent net_extent(const NetParams& net, const Rendering& rendering, const std::optional<std::string>& caption);

// Where a legend under the net goes: a little below the net's own extent,
// between the limits.
LegendPlace legend_under(const NetParams& net, const Figure& figure, const Rendering& rendering,
                         const std::optional<std::string>& caption, int left_limit, int right_limit);

// The whole figure's extent with its legend placed as given.
Extent figure_extent(const Figure& figure, const NetParams& net, const Rendering& rendering,
                     const std::optional<std::string>& caption, const LegendPlace& legend_place);

}  // namespace morvo
