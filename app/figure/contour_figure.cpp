/*
 * Contours the density of measured directions and draws the result. contour_figure does all the
 * computing: directions to a grid, the grid to a field, and the field to lines and bands at the
 * levels. The drawing functions and the legend only read the finished ContourFigure, matching
 * levels, lines and bands by index, so these must keep the same order. Both drawing functions
 * leave the canvas with the pen and brush they found.
 */
#include "contour_figure.h"

#include "arithmetic.h"
#include "contour_levels.h"
#include "density_csv.h"
#include "fill_ramp.h"
#include "number_text.h"
#include "projection.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <utility>

namespace morvo {
namespace {

// The points in whole device units, a point that rounds to the one before
// it left out.
std::vector<Point> device_points(const NetPlane& plane, const std::vector<PlanePoint>& points)
{
    std::vector<Point> device;
    device.reserve(points.size());
    for (const PlanePoint& p : points) {
        const Point at = device_point(unit_disc_to_device(plane, p));
        // Only neighbours are compared, so a ring may still end on the point it began with.
        if (device.empty() || !(device.back() == at))
            device.push_back(at);
    }
    return device;
}

double highest_inside(const DensityGrid& grid)
{
    double highest = 0;
    for (int row = 0; row < grid.size; ++row)
        for (int column = 0; column < grid.size; ++column)
            if (grid_node_inside(column, row, grid.size))
                highest = std::max(highest, grid.at(column, row));
    // The search starts from 0, so a grid with no node inside the circle gives 0. Nodes in the
    // square's corners, outside the circle, are passed over, as they would set levels by a density
    // the net does not show.
    return highest;
}

}  // namespace

std::vector<Direction> counted_directions(std::span<const DataSet> sets)
{
    // One direction for each measurement, repeated ones included, so a line measured twice counts
    // twice.
    std::vector<Direction> directions;
    for (const DataSet& set : sets) {
        for (const Plane& p : set.planes)
            directions.push_back(direction(pole(p)));
        for (const Line& line : set.lines)
            directions.push_back(direction(line));
    }
    return directions;
}

ContourFigure contour_figure(const std::vector<DataSet>& sets, const DataStyle& common, const ContourRequest& request,
                             Projection projection)
{
    Colour colour = black;
    std::string of;
    if (const auto place = request.data_set) {
        // Only the colour and name are used from this style. at() throws when the place lies
        // beyond the sets.
        const SettledStyle style = settled_style(sets.at(*place), common, false);
        colour = style.colour;
        if (sets.size() > 1)
            of = " of " + style.name;
    }
    // A span of one element lets a single set go the same way as all of them, without copying it.
    const std::vector<Direction> directions =
        counted_directions(request.data_set ? std::span<const DataSet>(&sets.at(*request.data_set), 1)
                                            : std::span<const DataSet>(sets));
    // The values follow the order of the fields in ContourFigure; lines, bands and title are
    // filled in below.
    ContourFigure figure{density_grid(directions, request.method, projection, request.grid_size),
                         request.levels,
                         {},
                         {},
                         request.fill,
                         request.data_set,
                         colour,
                         {}};
    switch (request.method) {
    case DensityMethod::schmidt: figure.title = "Schmidt contours" + of + " (% per 1 % area)"; break;
    case DensityMethod::kamb: figure.title = "Kamb contours" + of + " (sigma)"; break;
    case DensityMethod::exponential_kamb: figure.title = "Exponential Kamb contours" + of + " (sigma)"; break;
    }
    if (figure.levels.empty())
        figure.levels = default_levels(highest_inside(figure.grid), figure.grid.method);
    // Checked after the defaults are filled in, so that given and default levels pass the same
    // test.
    check_levels(figure.levels);
    const GridField field = density_field(figure.grid);
    // A level without any line still gets its entry, which keeps lines[k] the lines of levels[k].
    for (const double level : figure.levels)
        figure.lines.push_back(contour_lines(field, level));
    if (figure.filled)
        figure.bands = filled_bands(field, figure.levels);
    return figure;
}

void draw_bands(Canvas& canvas, const NetParams& net, const ContourFigure& figure)
{
    const Brush brush = canvas.brush;
    const NetPlane plane = net_plane(net);
    for (std::size_t b = 0; b < figure.bands.size(); ++b) {
        const FilledBand& band = figure.bands[b];
        std::vector<std::vector<Point>> rings;
        // Rounding can shrink a small ring to one or two points, which enclose nothing. A band
        // left with no rings is skipped along with its note.
        for (const Ring& ring : band.rings)
            if (std::vector<Point> device = device_points(plane, ring); device.size() >= 3)
                rings.push_back(std::move(device));
        if (rings.empty())
            continue;
        // The colour goes by the band's place among all bands, so a skipped band does not shift
        // the colours of those after it.
        const RampColour c = band_colour(b, figure.bands.size());
        // The brush must be solid, as SvgCanvas::fill_path draws nothing otherwise.
        canvas.brush = Brush{rgb(c.red, c.green, c.blue), true};
        canvas.annotate("band " + number_text(band.lower) + ' ' + number_text(band.upper));
        canvas.fill_path(rings);
    }
    canvas.brush = brush;
}

void draw_contour_lines(Canvas& canvas, const NetParams& net, const ContourFigure& figure, const DeviceSizes& sizes)
{
    const Pen pen = canvas.pen;
    const NetPlane plane = net_plane(net);
    const double width = sizes.on_screen ? 1.0 : 0.25;
    // Never thinner than one unit: on paper, 12 units a size give 0.25 x 12 = 3, while 1 gives
    // 0.25, which rounds to 0 and is raised to 1.
    canvas.pen = Pen{figure.colour, std::max(1, round_to_int(width * sizes.units_per_size)), PenStyle::solid,
                     PenMode::copy};
    for (std::size_t k = 0; k < figure.levels.size(); ++k) {
        // "contour 4", or "contour 4 2" for the second data set's alone.
        std::string note = "contour " + number_text(figure.levels[k]);
        if (figure.data_set)
            note += ' ' + std::to_string(*figure.data_set + 1);
        for (const Polyline& line : figure.lines[k]) {
            const std::vector<Point> points = device_points(plane, line.points);
            if (points.empty())
                continue;
            // Repeated for each piece, since one level may have several separate lines.
            canvas.annotate(note);
            canvas.move_to(points.front().x, points.front().y);
            for (std::size_t i = 1; i < points.size(); ++i)
                canvas.line_to(points[i].x, points[i].y);
            // A closed line is brought back to its start here; one that rounded to a single point
            // has nothing to close.
            if (line.closed && points.size() > 1)
                canvas.line_to(points.front().x, points.front().y);
        }
    }
    canvas.pen = pen;
}

std::vector<LegendRow> contour_legend(const ContourFigure& figure)
{
    std::vector<LegendRow> rows;
    rows.push_back({LegendRow::Mark::none, black, figure.title});
    for (std::size_t k = 0; k < figure.levels.size(); ++k) {
        const std::string level = number_text(figure.levels[k]);
        if (!figure.filled) {
            rows.push_back({LegendRow::Mark::stroke, figure.colour, level});
            continue;
        }
        // draw_bands picks colours by the number of bands, this by the number of levels; swatches
        // match the net only while there is one band for each level, in the same order.
        const RampColour c = band_colour(k, figure.levels.size());
        // Levels 2, 4 and 6 give "2 to 4", "4 to 6" and "6 and above"; unfilled they are just "2",
        // "4" and "6".
        rows.push_back({LegendRow::Mark::swatch, rgb(c.red, c.green, c.blue),
                        k + 1 < figure.levels.size() ? level + " to " + number_text(figure.levels[k + 1])
                                                     : level + " and above"});
    }
    return rows;
}

}  // namespace morvo
