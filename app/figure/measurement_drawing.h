#pragma once

// The measurements drawn over a net: great circles, poles and lines as
// symbols, the north mark and the legend. Before the operations that draw
// a measurement, the canvas is told what it is ("datum plane 120 45",
// "datum pole 120 45", "datum line 30 20": degrees as read, normalised), so
// that a trace of the drawing records where each one lies.

#include "canvas.h"
#include "colour.h"
#include "data_sets.h"
#include "geometry.h"
#include "net.h"
#include "projection.h"

#include <optional>
#include <string>
#include <vector>

namespace morvo {

// How the command line's sizes become device units.
struct DeviceSizes {
    double units_per_size;  // device units per millimetre (per pixel on screen)
    int text_height;        // of the net's type, device units
    bool on_screen;
    int legend_height = 0;  // of the legend's and labels' type, device units
};

// The net's plane as the measurements are projected onto it, on the net's
// hemisphere.
NetPlane net_plane(const NetParams& net);

// A device position in whole device units, the one rounding of every
// point the figure draws.
Point device_point(const PlanePoint& device_position);

// Where a lower-hemisphere direction lies on the net, whole device units
// (on an upper-hemisphere net, where its axis's upward end lies).
inline Point device_point(const NetPlane& plane, const Direction& d) { return device_point(device_position(plane, d)); }

// The directions' places on the net, each where device_point puts it.
void project_directions(const NetPlane& plane, const std::vector<Direction>& directions, std::vector<Point>& points);
// The places of a plane's great circle on the net: each vertex of its
// great_circle where device_point puts it. vertices is room the call may
// use, kept from one circle to the next as points is.
void project_great_circle(const NetPlane& plane, const Plane& p, std::vector<Direction>& vertices,
                          std::vector<Point>& points);

// A line through the directions' places on the net, one after the other.
void draw_directions(Canvas& canvas, const NetPlane& plane, const std::vector<Direction>& vertices);

// The symbol with its box centred on p, h device units each side.
void draw_symbol(Canvas& canvas, Symbol symbol, Point p, int h);
// The symbol's shape about its place, for those drawn as shapes (not the
// cross and the plus, which are strokes).
std::optional<Shape> symbol_shape(Symbol symbol, int h);

// The data set's pen and brush: its colour, its line width.
void use_style(Canvas& canvas, const SettledStyle& style, const DeviceSizes& sizes);

// Half a symbol's size, device units.
int half_size(const SettledStyle& style, const DeviceSizes& sizes);

void draw_data_sets(Canvas& canvas, const NetParams& net, const std::vector<DataSet>& sets, const DataStyle& common,
                    const DeviceSizes& sizes);

// A small "N" centred over the top of the outer circle, above the labels
// when the net has them.
void draw_north_mark(Canvas& canvas, const NetParams& net, bool net_labelled, const DeviceSizes& sizes);
// The top of the "N", device units.
int north_mark_top(const NetParams& net, bool net_labelled, const DeviceSizes& sizes);

// The marks of the statistics' figures: the fold axis a square, the mean
// a diamond.
enum class FigureMark { square, diamond };

// Black or white, whichever stands out more against the colour.
Colour contrasting(Colour colour);

// A statistics' mark centred on p, h device units each side: filled with
// the colour and outlined in the colour that contrasts with it, so that it
// reads over symbols of any colour.
void draw_figure_mark(Canvas& canvas, FigureMark mark, Point p, int h, Colour colour, int outline_width);

// Where the labels of a data set's measurements are written: each
// measurement's place (its symbol's centre, a great circle's lowest point)
// and its text, for those that have one.
struct LabelPlace {
    Point at;
    std::string text;
};
std::vector<LabelPlace> label_places(const NetPlane& plane, const DataSet& set, const SettledStyle& style);

// The box a label takes beside its place, clear of a symbol h device units
// each side.
struct TextBox {
    int left;
    int top;
    int right;
    int bottom;
};
TextBox label_box(const LabelPlace& label, int h, const DeviceSizes& sizes);

}  // namespace morvo
