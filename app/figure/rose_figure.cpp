#include "rose_figure.h"

#include "arithmetic.h"
#include "azimuth_bins.h"
#include "colour.h"
#include "legend.h"
#include "measurement.h"
#include "text_width.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

namespace morvo {
namespace {

// How far the outer ring stands from the next ring in, at least, as a
// fraction of its radius.
constexpr double ring_spacing = 0.1;

double fraction_of(std::int64_t count, std::int64_t largest, RoseScale scale)
{
    const double share = static_cast<double>(count) / static_cast<double>(largest);
    return scale == RoseScale::area ? std::sqrt(share) : share;
}

// The place at the azimuth, degrees from north clockwise, and so many
// device units from the net's centre.
Point at_azimuth(const NetParams& net, double radius_units, double degrees)
{
    const double a = degrees * std::numbers::pi / 180;
    return {checked_add(net.centre.x, round_to_int(radius_units * std::sin(a))),
            checked_sub(net.centre.y, round_to_int(radius_units * std::cos(a)))};
}

// The arc from one whole-degree azimuth to another, a vertex every degree.
void add_arc(std::vector<Point>& points, const NetParams& net, double radius_units, std::int32_t from,
             std::int32_t to)
{
    for (std::int32_t degrees = from; degrees <= to; ++degrees)
        points.push_back(at_azimuth(net, radius_units, degrees));
}

double outer_radius(const NetParams& net) { return checked_real(net.radius * net.scale); }

void draw_petals(Canvas& canvas, const NetParams& net, const Figure& figure, const DeviceSizes& sizes,
                 std::int64_t largest)
{
    const FigureRequest& request = figure.request;
    const RoseRequest& rose = *request.rose;
    const bool filled = request.data_sets.size() == 1;
    const double outer = outer_radius(net);
    const bool noted = canvas.keeps_notes();
    for (std::size_t i = 0; i < request.data_sets.size() && i < figure.rose_counts.size(); ++i) {
        const SettledStyle style = settled_style(request.data_sets[i], request.common_style, sizes.on_screen);
        use_style(canvas, style, sizes);
        if (filled)
            canvas.pen.colour = black;
        else
            canvas.brush.solid = false;
        if (noted)
            canvas.annotate("petals " + std::to_string(i + 1));
        const std::vector<std::int64_t>& counts = figure.rose_counts[i];
        for (std::size_t k = 0; k < counts.size(); ++k) {
            if (counts[k] == 0)
                continue;
            const auto from = static_cast<std::int32_t>(k) * rose.bin_degrees;
            const std::int32_t to = from + rose.bin_degrees;
            if (noted)
                canvas.annotate("petal " + std::to_string(from) + ' ' + std::to_string(to) + ' '
                                + std::to_string(counts[k]));
            std::vector<Point> sector{net.centre};
            add_arc(sector, net, outer * fraction_of(counts[k], largest, rose.scale), from, to);
            canvas.polygon(sector);
        }
    }
}

// A ring at a count, its radius in device units.
struct CountRing {
    std::int64_t count;
    double radius;
};

// The rings at round counts inside the outer one, which is the net's
// outer circle and tells the largest count.
std::vector<CountRing> rings_of(const NetParams& net, RoseScale scale, std::int64_t largest)
{
    const double outer = outer_radius(net);
    std::vector<CountRing> rings;
    for (const std::int64_t count : ring_counts(largest, scale))
        rings.push_back({count, outer * fraction_of(count, largest, scale)});
    rings.push_back({largest, outer});
    return rings;
}

// The rings under the petals, the outer one in the pen of the net's outer
// circle, the others in the net's colour.
void draw_rings(Canvas& canvas, const NetParams& net, const Figure& figure, const Rendering& rendering,
                const std::vector<CountRing>& rings)
{
    const Colour inner_colour = net_colour(figure).value_or(rendering.pen.colour);
    const Colour outer_colour = figure.request.net_colour.value_or(rendering.pen.colour);
    const bool noted = canvas.keeps_notes();
    for (std::size_t i = 0; i < rings.size(); ++i) {
        const bool outermost = i + 1 == rings.size();
        canvas.pen = Pen{outermost ? outer_colour : inner_colour, net.style.minor_width, PenStyle::solid,
                         PenMode::copy};
        if (noted)
            canvas.annotate("ring " + std::to_string(rings[i].count));
        std::vector<Point> circle;
        add_arc(circle, net, rings[i].radius, 0, 360);
        canvas.polyline(circle);
    }
    canvas.pen = rendering.pen;
}

// Each ring's count inside it, just below its east point, over the petals.
void label_rings(Canvas& canvas, const NetParams& net, const DeviceSizes& sizes, const std::vector<CountRing>& rings)
{
    const int gap = std::max(1, sizes.text_height / 4);
    for (const CountRing& ring : rings) {
        const std::string text = std::to_string(ring.count);
        const int east = checked_add(net.centre.x, round_to_int(std::abs(ring.radius)));
        canvas.text_out(checked_sub(east, gap + text_width(text, sizes.text_height)), checked_add(net.centre.y, gap), text);
    }
}

}  // namespace

std::vector<LegendRow> rose_legend(const Figure& figure)
{
    const FigureRequest& request = figure.request;
    const bool filled = request.data_sets.size() == 1;
    std::vector<LegendRow> rows;
    for (const DataSet& set : request.data_sets) {
        const SettledStyle style = settled_style(set, request.common_style, false);
        rows.push_back({filled ? LegendRow::Mark::swatch : LegendRow::Mark::stroke, style.colour,
                        legend_text(set, style)});
    }
    return rows;
}

std::vector<std::int64_t> rose_counts(const DataSet& set, std::int32_t bin_degrees)
{
    AzimuthBins bins(bin_degrees);
    if (set.kind == DataKind::planes) {
        for (const Plane& plane : set.planes) {
            const double strike = normalised_azimuth(plane.dip_direction - 90.0);
            bins.add(strike);
            bins.add(strike + 180.0);
        }
    } else {
        for (const Line& line : set.lines)
            bins.add(line.trend);
    }
    return bins.counts();
}

std::vector<std::int64_t> ring_counts(std::int64_t largest, RoseScale scale)
{
    std::vector<std::int64_t> rings;
    if (largest < 2)
        return rings;
    // The finest step that leaves at most four rings below the largest
    // count. Each step tried is at most 2.5 times the one before, which
    // left more than four: below the largest count.
    std::int64_t power = 1, step = 1;
    while ((largest - 1) / step > 4) {
        if (step == power) {
            step = 2 * power;
        } else if (step == 2 * power) {
            step = 5 * power;
        } else {
            power *= 10;
            step = power;
        }
    }
    for (std::int64_t count = step; count < largest; count += step)
        if (fraction_of(count, largest, scale) <= 1 - ring_spacing)
            rings.push_back(count);
    return rings;
}

void draw_rose(Canvas& canvas, const Figure& figure, const Rendering& rendering, const NetParams& net,
               const std::optional<std::string>& caption, const LegendPlace& legend_place)
{
    canvas.pen = rendering.pen;
    canvas.font = rendering.font;
    if (rendering.picture)
        wipe_picture(canvas, *rendering.picture);
    // A rose of no radius has no petals, where the net of no radius stops
    // on its projection: it stops as that net does.
    if (outer_radius(net) == 0)
        throw_invalid_operation();
    const Brush brush = canvas.brush;
    const DeviceSizes sizes = device_sizes(rendering, figure);
    std::int64_t largest = 0;
    for (const std::vector<std::int64_t>& counts : figure.rose_counts)
        for (const std::int64_t count : counts)
            largest = std::max(largest, count);
    const std::vector<CountRing> rings = rings_of(net, figure.request.rose->scale, largest);
    draw_rings(canvas, net, figure, rendering, rings);
    draw_petals(canvas, net, figure, sizes, largest);
    canvas.pen = rendering.pen;
    canvas.brush = brush;
    label_rings(canvas, net, sizes, rings);
    draw_north_mark(canvas, net, false, sizes);
    if (caption) {
        const Point at = caption_place(net, label_height(rendering));
        canvas.text_out(at.x, at.y, *caption);
    }
    if (figure.request.legend) {
        const std::vector<LegendRow> rows = rose_legend(figure);
        canvas.font = legend_font(rendering, figure);
        draw_legend(canvas, net, legend_of(figure, rows), sizes, legend_place);
        canvas.font = rendering.font;
    }
}

std::string rose_title(const Figure& figure)
{
    const std::vector<DataSet>& sets = figure.data_sets();
    const auto holds = [&sets](DataKind kind) {
        return std::any_of(sets.begin(), sets.end(), [kind](const DataSet& set) { return set.kind == kind; });
    };
    const bool strikes = holds(DataKind::planes), trends = holds(DataKind::lines);
    const std::string of = strikes && trends ? "strikes and trends" : trends ? "trends" : "strikes";
    const std::int32_t bin = figure.request.rose ? figure.request.rose->bin_degrees : 0;
    return "Rose diagram of " + of + ", bins " + std::to_string(bin) + "\u00b0";
}

}  // namespace morvo
