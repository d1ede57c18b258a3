/*
 * Computes orientation statistics for each data set and turns them into marks and lines on the
 * net, legend rows and notes on what could not be worked out. The drawing, the legend and the
 * notes each walk the request's data sets and pick the statistics by the same index, so both lists
 * must keep one order. They share one test for which figures a set gets: a girdle needs planes, a
 * mean takes either kind. A figure without a value is passed over by the drawing and the legend,
 * and is what the notes report.
 */
#include "statistics_figures.h"

#include "arithmetic.h"
#include "colour.h"
#include "data_sets.h"
#include "geometry.h"
#include "measurement.h"
#include "number_text.h"
#include "projection.h"
#include "small_circle.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace morvo {
namespace {

// The settled name goes into the statistics, and undefined_figures later prints it in front of its
// notes.
OrientationStatistics statistics_of(const DataSet& set, const SettledStyle& style)
{
    return set.kind == DataKind::planes ? orientation_statistics(style.name, set.planes)
                                        : orientation_statistics(style.name, set.lines);
}

// A mark's half size: 3.5 mm (11 pixels on screen), or half as large again
// as the set's symbols where those are larger.
int mark_half_size(const SettledStyle& style, const DeviceSizes& sizes)
{
    // Takes the larger of two half sizes. On paper at 12 units per millimetre, 3.5 * 12 / 2 gives
    // 21; symbols of half size 20 give 20 * 3 / 2 = 30, so the mark becomes 30. The product comes
    // before the integer division, so a half size of 5 gives 7 and not 5.
    const double size = sizes.on_screen ? 11.0 : 3.5;
    return std::max(std::max(1, round_to_int(size * sizes.units_per_size / 2)), half_size(style, sizes) * 3 / 2);
}

// The outline around a mark and along a figure's line: 1 pixel on screen,
// 0.3 mm on paper.
int outline_width(const DeviceSizes& sizes)
{
    // At least one unit, since on a coarse device 0.3 * 1 would round to nothing and the outline
    // would vanish.
    return std::max(1, round_to_int((sizes.on_screen ? 1.0 : 0.3) * sizes.units_per_size));
}

// The runs of directions drawn as a line in the mark colour over one of
// the contrasting colour, wider by an outline on each side.
void draw_outlined(Canvas& canvas, const NetPlane& plane, const std::vector<std::vector<Direction>>& runs,
                   Colour colour, int width, int outline)
{
    // The contrasting line sticks out by one outline on each side: width 4 and outline 1 make it 6
    // wide. All runs get it before any gets its colour, so that no run's outline covers another's
    // coloured line where they meet.
    canvas.pen = Pen{contrasting(colour), width + 2 * outline, PenStyle::solid, PenMode::copy};
    for (const std::vector<Direction>& run : runs)
        draw_directions(canvas, plane, run);
    canvas.pen = Pen{colour, width, PenStyle::solid, PenMode::copy};
    for (const std::vector<Direction>& run : runs)
        draw_directions(canvas, plane, run);
}

// "118/22": whole degrees, the trend or dip direction in three digits and
// the plunge or dip in two.
std::string orientation_text(double azimuth, double inclination)
{
    // The remainder is taken after rounding, so 359.6 becomes 360 and then 0, written "000".
    const long trend = std::lround(azimuth) % 360;
    const long plunge = std::lround(inclination);
    const std::string t = std::to_string(trend), p = std::to_string(plunge);
    // The min keeps the unsigned subtraction from wrapping round when a number already has more
    // characters than its field. Azimuth 7 and inclination 5 give "007/05".
    return std::string(3 - std::min<std::size_t>(3, t.size()), '0') + t + '/'
           + std::string(2 - std::min<std::size_t>(2, p.size()), '0') + p;
}

// For the trace, which gets the angles without orientation_text's rounding to whole degrees.
std::string trend_and_plunge(const Line& line) { return number_text(line.trend) + ' ' + number_text(line.plunge); }

}  // namespace

std::vector<OrientationStatistics> data_set_statistics(const std::vector<DataSet>& sets, const DataStyle& common)
{
    std::vector<OrientationStatistics> statistics;
    statistics.reserve(sets.size());
    for (const DataSet& set : sets) {
        // Only the style's name is used here, so the set is settled as for paper whatever the
        // device.
        statistics.push_back(statistics_of(set, settled_style(set, common, false)));
        for (const DataRotation& turn : set.rotations)
            statistics.back().rotations.push_back(turn.as_given);
    }
    return statistics;
}

void draw_statistics_figures(Canvas& canvas, const NetParams& net, const Figure& figure, const DeviceSizes& sizes)
{
    // Kept because the lines and marks below change the canvas's drawing state; both are put back
    // at the end for whatever is drawn next.
    const Pen pen = canvas.pen;
    const Brush brush = canvas.brush;
    const NetPlane plane = net_plane(net);
    const FigureRequest& request = figure.request;
    const int outline = outline_width(sizes);
    for (std::size_t i = 0; i < request.data_sets.size(); ++i) {
        const DataSet& set = request.data_sets[i];
        const bool girdle = set.kind == DataKind::planes && request.girdle;
        // Also skips a set of lines when only the girdle is asked for. Past this point the
        // statistics asked for are dereferenced untested, so they must have been computed for the
        // set.
        if (!girdle && !request.mean)
            continue;
        const SettledStyle style = settled_style(set, request.common_style, sizes.on_screen);
        const OrientationStatistics& s = figure.statistics()[i];
        const int h = mark_half_size(style, sizes);
        const int width = std::max(1, round_to_int(2 * style.line_width * sizes.units_per_size));
        const Colour colour = style.mark_colour;
        if (girdle) {
            if (const auto& circle = s.girdle->girdle.value) {
                canvas.annotate("girdle");
                draw_outlined(canvas, plane, {great_circle(*circle)}, colour, width, outline);
            }
            if (const auto& axis = s.girdle->fold_axis.value) {
                canvas.annotate("axis " + trend_and_plunge(*axis));
                // Drawn after the girdle, so the square lies on top where the two meet.
                draw_figure_mark(canvas, FigureMark::square, device_point(plane, direction(*axis)), h, colour,
                                 outline);
            }
        }
        if (!request.mean)
            continue;
        if (const auto& mean = s.fisher->mean.value) {
            canvas.annotate("mean " + trend_and_plunge(*mean));
            draw_figure_mark(canvas, FigureMark::diamond, device_point(plane, direction(*mean)), h, colour, outline);
            // The cone is centred on the mean, so it is tried only once there is one. Its small
            // circle comes as a list of runs, which draw_outlined strokes separately, where the
            // girdle is a single run.
            if (const auto& alpha95 = s.fisher->alpha95.value)
                draw_outlined(canvas, plane, small_circle(direction(*mean), *alpha95), colour, width, outline);
        }
    }
    canvas.pen = pen;
    canvas.brush = brush;
}

std::vector<LegendRow> statistics_legend(const Figure& figure)
{
    std::vector<LegendRow> rows;
    const FigureRequest& request = figure.request;
    // With a single data set the name would tell nothing apart, so it is left off.
    const bool named = request.data_sets.size() > 1;
    for (std::size_t i = 0; i < request.data_sets.size(); ++i) {
        const DataSet& set = request.data_sets[i];
        const bool girdle = set.kind == DataKind::planes && request.girdle;
        if (!girdle && !request.mean)
            continue;
        const SettledStyle style = settled_style(set, request.common_style, false);
        const std::string of = named ? " (" + style.name + ")" : std::string();
        const OrientationStatistics& s = figure.statistics()[i];
        if (girdle) {
            if (const auto& circle = s.girdle->girdle.value)
                rows.push_back({LegendRow::Mark::stroke, style.mark_colour,
                                "\u03c0-girdle " + orientation_text(circle->dip_direction, circle->dip) + of});
            if (const auto& axis = s.girdle->fold_axis.value)
                rows.push_back({LegendRow::Mark::square, style.mark_colour,
                                "Fold axis " + orientation_text(axis->trend, axis->plunge) + of});
        }
        if (!request.mean)
            continue;
        if (const auto& mean = s.fisher->mean.value) {
            std::string text = set.kind == DataKind::planes ? "Mean pole " : "Mean ";
            text += orientation_text(mean->trend, mean->plunge);
            // The angle is added only where it is defined; the mean keeps its row without it.
            if (const auto& alpha95 = s.fisher->alpha95.value)
                text += ", \u03b195 " + fixed_text(*alpha95, 1) + "\u00b0";
            rows.push_back({LegendRow::Mark::diamond, style.mark_colour, text + of});
        }
    }
    return rows;
}

std::vector<std::string> undefined_figures(const Figure& figure)
{
    std::vector<std::string> notes;
    const auto note = [&notes](const OrientationStatistics& s, std::string_view what, std::string_view why) {
        notes.push_back(s.name + ": no " + std::string(what) + " (" + std::string(why) + ")");
    };
    const FigureRequest& request = figure.request;
    for (std::size_t i = 0; i < request.data_sets.size(); ++i) {
        const DataSet& set = request.data_sets[i];
        const bool girdle = set.kind == DataKind::planes && request.girdle;
        if (!girdle && !request.mean)
            continue;
        const OrientationStatistics& s = figure.statistics()[i];
        // The fold axis stands for the girdle too, so the pair gets one note.
        if (girdle && !s.girdle->fold_axis.value)
            note(s, "pi-girdle or fold axis", s.girdle->fold_axis.undefined_because);
        if (request.mean) {
            // Without a mean only the mean is noted, as the cone depends on it.
            if (!s.fisher->mean.value)
                note(s, "mean direction", s.fisher->mean.undefined_because);
            else if (!s.fisher->alpha95.value)
                note(s, "95 % cone", s.fisher->alpha95.undefined_because);
        }
    }
    return notes;
}

}  // namespace morvo
