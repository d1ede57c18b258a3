#pragma once

// The measurements drawn over a net: great circles, poles and lines as
// symbols, the north mark and the legend. Before the operations that draw
// a measurement, the canvas is told what it is ("datum plane 120 45",
// "datum pole 120 45", "datum line 30 20": degrees as read, normalised), so
// that a trace of the drawing records where each one lies.

#include "canvas.h"
#include "data_sets.h"
#include "net.h"

#include <string>
#include <vector>

namespace morvo {

// How the command line's sizes become device units.
struct DeviceSizes {
    double units_per_size;  // device units per millimetre (per pixel on screen)
    int text_height;        // of the canvas's font, device units
    bool on_screen;
};

void draw_data_sets(Canvas& canvas, const NetParams& net, const std::vector<DataSet>& sets, const DataStyle& common,
                    const DeviceSizes& sizes);

// A small "N" centred over the top of the outer circle, above the labels
// when the net has them.
void draw_north_mark(Canvas& canvas, const NetParams& net, bool net_labelled, const DeviceSizes& sizes);
// The top of the "N", device units.
int north_mark_top(const NetParams& net, bool net_labelled, const DeviceSizes& sizes);

struct LegendBox {
    int left;
    int top;
    int right;
    int bottom;
};

// Where the legend goes: beside the net on paper, in the picture's
// top-left corner on screen; its size reckoned with the type height as the
// labels are.
LegendBox legend_box(const NetParams& net, const std::vector<DataSet>& sets, const DataStyle& common,
                     const DeviceSizes& sizes);

// One line a data set: its symbol (or a stroke of its great circles), its
// name and how many measurements it holds.
void draw_legend(Canvas& canvas, const NetParams& net, const std::vector<DataSet>& sets, const DataStyle& common,
                 const DeviceSizes& sizes);

// "name (12)": a legend line's text.
std::string legend_text(const DataSet& set, const SettledStyle& style);

}  // namespace morvo
