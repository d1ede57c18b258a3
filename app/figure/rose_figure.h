#pragma once

// A rose diagram, drawn where the net would be: for each data set, the
// number of its strikes (planes, at both ends) or trends (lines) in each
// bin from north clockwise, as a petal, a circular sector from the centre
// spanning its bin. The largest count of any set reaches the net's outer
// circle; a petal's radius grows as the square root of its count (its
// area as the count) or as the count itself. Rings at round counts lie
// under the petals, their counts written over them; "N" over the top. One data set
// is drawn in filled petals outlined in black, several each in outlined
// petals of its colour. The trace tells "petals K" before the Kth data
// set's petals, "petal FROM TO COUNT" (degrees) before each petal of a
// count above 0 (an empty bin draws nothing), and "ring COUNT" before each
// ring.

#include "canvas.h"
#include "data_sets.h"
#include "figure.h"
#include "legend.h"
#include "measurement_drawing.h"
#include "net.h"
#include "renderings.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace morvo {

// The data set's count in each bin of the width, from [0, w) on: a plane
// by its strike (dip direction - 90 degrees, the right-hand rule) and the
// strike's other end, a line by its trend. Throws StatisticsError for bins
// that do not divide the circle.
std::vector<std::int64_t> rose_counts(const DataSet& set, std::int32_t bin_degrees);

// The counts of the rings inside the outer one, whose count is the
// largest: steps of 1, 2 or 5 times a power of ten, at most four of
// them, none so near the outer ring that the two crowd.
std::vector<std::int64_t> ring_counts(std::int64_t largest, RoseScale scale);

// Draws the figure's rose with the rendering's pen and font (wiping its
// picture first, where it has one), the net's outer circle its outer ring
// and the caption under it when one is given; then the legend, each data
// set a swatch of its petals' colour (a stroke of it when outlined) and
// its count, when asked for. Throws the runtime's errors for a net that
// cannot be drawn.
void draw_rose(Canvas& canvas, const Figure& figure, const Rendering& rendering, const NetParams& net,
               const std::optional<std::string>& caption, const LegendPlace& legend_place);

// The legend's rows of a rose: each data set's name and count after a
// swatch of its filled petals, or a stroke of its outlined ones.
std::vector<LegendRow> rose_legend(const Figure& figure);

// "Rose diagram of strikes, bins 10°" (trends, or strikes and trends).
std::string rose_title(const Figure& figure);

}  // namespace morvo
