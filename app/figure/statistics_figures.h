#pragma once

// The statistics of each data set, and the figures drawn from them: for
// planes (--girdle) the pi-girdle and the fold axis, its pole; for lines
// (--mean) Fisher's mean direction and its 95 % cone. The trace tells them
// by "girdle", "axis T P" and "mean T P" (degrees) before their operations.

#include "canvas.h"
#include "data_sets.h"
#include "figure.h"
#include "measurement_drawing.h"
#include "net.h"
#include "orientation_statistics.h"

#include <string>
#include <vector>

namespace morvo {

// Each data set's statistics, named as the legend names it.
std::vector<OrientationStatistics> data_set_statistics(const std::vector<DataSet>& sets, const DataStyle& common);

// The figures asked for, in each data set's colour with a pen twice its
// lines' width; the fold axis and the mean marked by a crossed square half
// as large again as the set's symbols. A figure the data leave undefined is
// left out.
void draw_statistics_figures(Canvas& canvas, const NetParams& net, const Figure& figure, const DeviceSizes& sizes);

// A line for each figure asked for that the data leave undefined, naming
// the data set and why: "lineations: no 95 % cone (n < 2)".
std::vector<std::string> undefined_figures(const Figure& figure);

}  // namespace morvo
