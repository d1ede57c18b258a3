#include "statistics_figures.h"

#include "data_sets.h"
#include "geometry.h"
#include "measurement.h"
#include "number_text.h"
#include "small_circle.h"

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace morvo {
namespace {

OrientationStatistics statistics_of(const DataSet& set, const SettledStyle& style)
{
    return set.kind == DataKind::planes ? orientation_statistics(style.name, set.planes)
                                        : orientation_statistics(style.name, set.lines);
}

// An open square with its diagonals, centred on p, h device units each side.
void draw_figure_mark(Canvas& canvas, Point p, int h)
{
    const Brush brush = canvas.brush;
    canvas.brush.solid = false;
    canvas.rectangle(p.x - h, p.y - h, p.x + h + 1, p.y + h + 1);
    canvas.brush = brush;
    canvas.move_to(p.x - h, p.y - h);
    canvas.line_to(p.x + h + 1, p.y + h + 1);
    canvas.move_to(p.x + h, p.y - h);
    canvas.line_to(p.x - h - 1, p.y + h + 1);
}

std::string trend_and_plunge(const Line& line) { return number_text(line.trend) + ' ' + number_text(line.plunge); }

}  // namespace

std::vector<OrientationStatistics> data_set_statistics(const std::vector<DataSet>& sets, const DataStyle& common)
{
    std::vector<OrientationStatistics> statistics;
    statistics.reserve(sets.size());
    for (const DataSet& set : sets) {
        statistics.push_back(statistics_of(set, settled_style(set, common, false)));
        for (const DataRotation& turn : set.rotations)
            statistics.back().rotations.push_back(turn.as_given);
    }
    return statistics;
}

void draw_statistics_figures(Canvas& canvas, const NetParams& net, const Figure& figure, const DeviceSizes& sizes)
{
    const Pen pen = canvas.pen;
    const Brush brush = canvas.brush;
    const NetPlane plane = net_plane(net);
    const FigureRequest& request = figure.request;
    for (std::size_t i = 0; i < request.data_sets.size(); ++i) {
        const DataSet& set = request.data_sets[i];
        const bool planes = set.kind == DataKind::planes;
        if (planes ? !request.girdle : !request.mean)
            continue;
        SettledStyle style = settled_style(set, request.common_style, sizes.on_screen);
        const OrientationStatistics& s = figure.statistics[i];
        const int h = half_size(style, sizes) * 3 / 2;
        style.line_width *= 2;
        use_style(canvas, style, sizes);
        if (planes) {
            if (const auto& girdle = s.girdle->girdle.value) {
                canvas.annotate("girdle");
                draw_directions(canvas, plane, great_circle(*girdle));
            }
            if (const auto& axis = s.girdle->fold_axis.value) {
                canvas.annotate("axis " + trend_and_plunge(*axis));
                draw_figure_mark(canvas, device_point(plane, direction(*axis)), h);
            }
            continue;
        }
        if (const auto& mean = s.fisher->mean.value) {
            canvas.annotate("mean " + trend_and_plunge(*mean));
            draw_figure_mark(canvas, device_point(plane, direction(*mean)), h);
            if (const auto& alpha95 = s.fisher->alpha95.value)
                for (const std::vector<Direction>& run : small_circle(direction(*mean), *alpha95))
                    draw_directions(canvas, plane, run);
        }
    }
    canvas.pen = pen;
    canvas.brush = brush;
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
        const bool drawn = set.kind == DataKind::planes ? request.girdle : request.mean;
        if (!drawn)
            continue;
        const OrientationStatistics& s = figure.statistics[i];
        if (set.kind == DataKind::planes) {
            if (!s.girdle->fold_axis.value)
                note(s, "pi-girdle or fold axis", s.girdle->fold_axis.undefined_because);
        } else {
            if (!s.fisher->mean.value)
                note(s, "mean direction", s.fisher->mean.undefined_because);
            else if (!s.fisher->alpha95.value)
                note(s, "95 % cone", s.fisher->alpha95.undefined_because);
        }
    }
    return notes;
}

}  // namespace morvo
