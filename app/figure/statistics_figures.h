#pragma once

// The statistics of each data set, and the figures drawn from them: for
// planes (--girdle) the pi-girdle and the fold axis, its pole; (--mean)
// Fisher's mean direction of the lines, or of the planes' poles, and its
// 95 % cone. The trace tells them by "girdle", "axis T P" and "mean T P"
// (degrees) before their operations.

#include "canvas.h"
#include "data_sets.h"
#include "figure.h"
#include "legend.h"
#include "measurement_drawing.h"
#include "net.h"
#include "orientation_statistics.h"

#include <string>
#include <vector>

namespace morvo {

// Each data set's statistics, named as the legend names it.
std::vector<OrientationStatistics> data_set_statistics(const std::vector<DataSet>& sets, const DataStyle& common);

// The figures asked for, in each data set's mark colour with a pen twice
// its lines' width, over an outline of the colour that contrasts with it;
// the fold axis marked by a square and the mean by a diamond, filled, of
// a size of their own (3.5 mm, 11 pixels on screen, or half as large
// again as the set's symbols where those are larger). A figure the data
// leave undefined is left out.
void draw_statistics_figures(Canvas& canvas, const NetParams& net, const Figure& figure, const DeviceSizes& sizes);

// A legend row for each figure drawn, with its value: "Fold axis 118/22",
// "π-girdle 298/68" (dip direction/dip), "Mean 296/15, α95 4.2°" ("Mean
// pole" of planes); each followed by its data set's name in brackets when
// more than one data set is drawn.
std::vector<LegendRow> statistics_legend(const Figure& figure);

// A line for each figure asked for that the data leave undefined, naming
// the data set and why: "lineations: no 95 % cone (n < 2)".
std::vector<std::string> undefined_figures(const Figure& figure);

}  // namespace morvo
