#pragma once

// Whether the paper target's net, with its labels and caption, lies on its
// sheet within a printer's margin, and the largest radius that would.

#include "figure.h"
#include "legend.h"
#include "net.h"
#include "options.h"
#include "sheets.h"

#include <optional>
#include <string>

namespace morvo {

// What the net keeps clear of the sheet's edges: about what a printer
// cannot print on, so that the page prints whole.
inline constexpr double printer_margin_mm = 5;

// Where the legend goes: on the paper target beside the net where the
// figure then fits its sheet, else under the net.
LegendPlace legend_place(const Options& options, const Figure& figure, const Sheet& sheet, const NetParams& net);

// The net and its legend as placed on the sheet.
struct Placement {
    NetParams net;
    LegendPlace legend;
};
Placement placement_for(const Options& options, const Figure& figure, const Sheet& sheet);

bool net_fits(const Options& options, const Figure& figure, const Sheet& sheet, double radius_cm);

// The largest radius, in whole hundredths of a centimetre, whose net fits;
// 0 when none does.
double largest_fitting_radius(const Options& options, const Figure& figure, const Sheet& sheet);

// Why the options' net does not fit their sheet, or nothing when it fits
// (or cannot be told: a radius the drawing refuses is the drawing's error).
std::optional<std::string> misfit(const Options& options, const Figure& figure, const Sheet& sheet);

}  // namespace morvo
