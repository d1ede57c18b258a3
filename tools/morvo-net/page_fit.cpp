/*
 * Places a figure's net and legend on a sheet, tests whether they stay inside the margin, and
 * finds how large the radius may be. placement_for takes the net from net_for, has legend_place
 * choose a side for the legend, and may then move both. net_fits repeats that placement for a
 * trial radius and compares the resulting extent with the room. largest_fitting_radius searches
 * with that test, and misfit turns the outcome into a message.
 */
#include "page_fit.h"

#include "arithmetic.h"
#include "conversions.h"
#include "figure_extent.h"
#include "legend.h"
#include "runtime_error.h"

#include <QString>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

namespace morvo {
namespace {

// Where the sheet lets a figure be drawn: all of it but the margin.
Extent room_of(const Sheet& sheet)
{
    // Sheet sizes are in millimetres and echelle counts units per centimetre, hence the 10. A 210
    // mm width leaves 5 to 205 mm, in page units.
    const auto units = [](double mm) { return mm / 10 * echelle; };
    const double margin = units(printer_margin_mm);
    return {margin, margin, units(sheet.page.width) - margin, units(sheet.page.height) - margin};
}

bool within(const Extent& extent, const Extent& room)
{
    return extent.left >= room.left && extent.top >= room.top && extent.right <= room.right
           && extent.bottom <= room.bottom;
}

std::optional<std::string> caption_of(const Options& options, const Figure& figure)
{
    return options.caption ? std::optional<std::string>(title_for(options, figure)) : std::nullopt;
}

Options with_radius(Options options, double radius_cm)
{
    // The radius goes back to text because net_for and title_for read it from the options: 7.5
    // becomes "7.50".
    options.radius = QString::number(radius_cm, 'f', 2).toStdString();
    return options;
}

}  // namespace

bool net_fits(const Options& options, const Figure& figure, const Sheet& sheet, double radius_cm)
{
    const Options sized = with_radius(options, radius_cm);
    Placement placed;
    try {
        placed = placement_for(sized, figure, sheet);
    } catch (const RuntimeError&) {
        // A radius the runtime refuses counts as not fitting, so the search goes on below it.
        return false;
    }
    return within(figure_extent(figure, placed.net, sheet.rendering, caption_of(sized, figure), placed.legend),
                  room_of(sheet));
}

LegendPlace legend_place(const Options& options, const Figure& figure, const Sheet& sheet, const NetParams& net)
{
    const LegendPlace beside;
    if (options.target != Target::paper || !figure.request.legend)
        return beside;
    // Beside the net where it fits, else under it in as many columns as
    // the sheet's width holds.
    const Extent room = room_of(sheet);
    const std::optional<std::string> caption = caption_of(options, figure);
    if (within(figure_extent(figure, net, sheet.rendering, caption, beside), room))
        return beside;
    // Rounding inward keeps the whole-unit limits inside the room: 59.1 to 700.9 becomes 60 to
    // 700.
    return legend_under(net, figure, sheet.rendering, caption, static_cast<int>(std::ceil(room.left)),
                        static_cast<int>(std::floor(room.right)));
}

Placement placement_for(const Options& options, const Figure& figure, const Sheet& sheet)
{
    Placement placed{net_for(options, figure, sheet), {}};
    placed.legend = legend_place(options, figure, sheet, placed.net);
    if (placed.legend.side != LegendPlace::Side::under || !options.centred)
        return placed;
    // Centred, a net with its legend under it is centred with the legend.
    const Extent extent = figure_extent(figure, placed.net, sheet.rendering, caption_of(options, figure), placed.legend);
    // With the extent's middle at 520 and the sheet's at 500 the shift is 20. Net and legend both
    // move up by it, which keeps the gap between them.
    const int shift = round_to_int((extent.top + extent.bottom) / 2 - sheet.page.height / 20 * echelle);
    placed.net.centre.y -= shift;
    placed.legend.top -= shift;
    return placed;
}

double largest_fitting_radius(const Options& options, const Figure& figure, const Sheet& sheet)
{
    // A larger net covers more in either placement: halve the hundredths.
    long low = 0, high = 10'000'000;  // 1 km
    while (low < high) {
        // Rounding up makes every pass shrink the range: with low 4 and high 5 it tries 5, where
        // rounding down would try 4 for ever. Zero itself is never tried, so it can stand for no
        // fit.
        const long middle = low + (high - low + 1) / 2;
        if (net_fits(options, figure, sheet, middle / 100.0))
            low = middle;
        else
            high = middle - 1;
    }
    return low / 100.0;
}

std::optional<std::string> misfit(const Options& options, const Figure& figure, const Sheet& sheet)
{
    double radius = 0;
    try {
        radius = to_held_real(text_to_real(options.radius));
    } catch (const RuntimeError&) {
        return std::nullopt;
    }
    if (net_fits(options, figure, sheet, radius))
        return std::nullopt;
    const std::string paper = options.paper.name + (options.portrait ? " portrait" : " landscape");
    const std::string place = options.centred ? "centred" : "placed left";
    const double largest = largest_fitting_radius(options, figure, sheet);
    const std::string what = figure.request.rose ? "the rose diagram" : "the net";
    std::string message = what + " does not fit on the page: a radius of " + QString::number(radius).toStdString()
                          + " cm runs off " + paper + ", " + place + "; ";
    // Two decimals show a whole number of hundredths in full, so the radius quoted is the one the
    // search tested.
    const auto radius_text = [](double cm) { return QString::number(cm, 'f', 2).toStdString() + " cm"; };
    if (largest > 0)
        return message + "the largest radius that fits is " + radius_text(largest) + " (or give --allow-clip)";
    if (!options.centred) {
        // A sheet smaller than the printed page's placement: centred, a net
        // may still fit.
        Options centred = options;
        centred.centred = true;
        const double largest_centred = largest_fitting_radius(centred, figure, sheet);
        if (largest_centred > 0)
            return message + "no radius fits; with --place centre the largest radius that fits is "
                   + radius_text(largest_centred) + " (or give --allow-clip)";
    }
    return message + "no radius fits (or give --allow-clip)";
}

}  // namespace morvo
