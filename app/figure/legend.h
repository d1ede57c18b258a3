#pragma once

// The legend: one row a data set (its symbol, or a stroke of its great
// circles, its name and count), then rows of the statistics' figures and
// the densities' levels. On the screen's picture it stands in the top-left
// corner; on paper beside the net, or under it in as many columns as the
// room there allows.

#include "canvas.h"
#include "colour.h"
#include "data_sets.h"
#include "measurement_drawing.h"
#include "net.h"

#include <span>
#include <string>
#include <vector>

namespace morvo {

// A row of the legend after the data sets': its text after a swatch of
// the colour, a stroke of it, a statistics' mark in it, or nothing.
struct LegendRow {
    enum class Mark { none, stroke, swatch, square, diamond };
    Mark mark = Mark::none;
    Colour colour = black;
    std::string text;
};

// Where the legend goes on paper.
struct LegendPlace {
    enum class Side { beside, under };
    Side side = Side::beside;
    // Under the net: the top of the legend, and how far left and right its
    // columns may reach, device units. The columns are centred under the
    // net as far as the limits let them be.
    int top = 0;
    int left_limit = 0;
    int right_limit = 0;
};

struct LegendBox {
    int left;
    int top;
    int right;
    int bottom;
};

// The legend's rows: the data sets', then the rows given.
struct Legend {
    const std::vector<DataSet>& sets;
    const DataStyle& common;
    std::span<const LegendRow> more;
};

// Where the legend is drawn and what it covers, its size reckoned from its
// texts' widths in the legend's type.
LegendBox legend_box(const NetParams& net, const Legend& legend, const DeviceSizes& sizes, const LegendPlace& place);

void draw_legend(Canvas& canvas, const NetParams& net, const Legend& legend, const DeviceSizes& sizes,
                 const LegendPlace& place);

// "name (12)": a data set's row's text.
std::string legend_text(const DataSet& set, const SettledStyle& style);

}  // namespace morvo
