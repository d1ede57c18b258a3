#include "figure.h"

#include "arithmetic.h"
#include "cone_drawing.h"
#include "rose_figure.h"
#include "runtime_error.h"
#include "statistics_figures.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace morvo {
namespace {

constexpr Colour light_grey = rgb(0xA8, 0xA8, 0xA8);

}  // namespace

std::unique_ptr<const Figure> build_figure(FigureRequest request)
{
    std::vector<std::string> notes = make_data_sets(request.data_sets);
    const std::vector<std::size_t> places = split_into_groups(request.data_sets);
    // A data set's own contours follow it to its place. (A set split into
    // groups is refused its own contours when the command line is read.)
    for (ContourRequest& contours : request.contours)
        if (contours.data_set && *contours.data_set < places.size())
            contours.data_set = places[*contours.data_set];
    // A data set drawn in no colour given takes the next of the palette.
    if (!request.common_style.colour)
        for (std::size_t i = 0; i < request.data_sets.size(); ++i)
            if (!request.data_sets[i].style.colour)
                request.data_sets[i].style.colour = palette_colour(i);
    auto figure = std::make_unique<Figure>();
    if (request.rose)
        for (const DataSet& set : request.data_sets)
            figure->rose_counts.push_back(rose_counts(set, request.rose->bin_degrees));
    for (const ContourRequest& contours : request.contours)
        figure->contours.push_back(
            contour_figure(request.data_sets, request.common_style, contours, request.projection));
    figure->request = std::move(request);
    figure->notes = std::move(notes);
    figure->reckon_statistics();
    return figure;
}

void Figure::reckon_statistics()
{
    // Fewer measurements are reckoned at once: a thread would cost more.
    constexpr std::size_t measurements_worth_a_thread = 4096;
    const auto reckon = [this] { return data_set_statistics(request.data_sets, request.common_style); };
    std::size_t measurements = 0;
    for (const DataSet& set : request.data_sets)
        measurements += set.count();
    if (measurements >= measurements_worth_a_thread) {
        try {
            statistics_ = std::async(std::launch::async, reckon).share();
            return;
        } catch (const std::system_error&) {
            // No thread to be had: they are reckoned here.
        }
    }
    std::promise<std::vector<OrientationStatistics>> reckoned;
    reckoned.set_value(reckon());
    statistics_ = reckoned.get_future().share();
}

std::string draw_figure(Canvas& canvas, const Figure& figure, std::int32_t step, const Rendering& rendering,
                        const NetParams& net, const std::optional<std::string>& caption,
                        const LegendPlace& legend_place)
{
    const FigureRequest& request = figure.request;
    try {
        if (request.rose) {
            draw_rose(canvas, figure, rendering, net, caption, legend_place);
            return {};
        }
        const std::vector<ContourFigure>& contours = figure.contours;
        const bool filled =
            std::any_of(contours.begin(), contours.end(), [](const ContourFigure& c) { return c.filled; });
        Rendering net_rendering = rendering;
        if (const auto colour = net_colour(figure))
            net_rendering.pen.colour = *colour;
        if (filled || net_rendering.pen.colour != rendering.pen.colour) {
            // The picture is wiped, its frame with the rendering's pen, before
            // the bands (which lie under the net) and the net.
            canvas.pen = rendering.pen;
            canvas.font = rendering.font;
            if (rendering.picture)
                wipe_picture(canvas, *rendering.picture);
            for (const ContourFigure& c : contours)
                draw_bands(canvas, net, c);
            net_rendering.picture.reset();
        }
        plot(canvas, step, net_rendering, net);
        canvas.pen = rendering.pen;
        if (net.hemisphere == Hemisphere::upper) {
            const Point at = hemisphere_note_place(net, label_height(rendering));
            canvas.text_out(at.x, at.y, std::string(upper_hemisphere_note));
        }
        if (caption) {
            const Point at = caption_place(net, label_height(rendering));
            canvas.text_out(at.x, at.y, *caption);
        }
        if (figure.has_overlay()) {
            const DeviceSizes sizes = device_sizes(rendering, figure);
            const Font font = legend_font(rendering, figure);
            for (const ContourFigure& c : contours)
                draw_contour_lines(canvas, net, c, sizes);
            canvas.font = font;
            draw_data_sets(canvas, net, request.data_sets, request.common_style, sizes);
            canvas.font = rendering.font;
            draw_cones(canvas, net, request, sizes);
            draw_statistics_figures(canvas, net, figure, sizes);
            draw_north_mark(canvas, net, labelled(net), sizes);
            if (request.legend) {
                canvas.font = font;
                const std::vector<LegendRow> rows = legend_rows(figure);
                draw_legend(canvas, net, legend_of(figure, rows), sizes, legend_place);
                canvas.font = rendering.font;
            }
        }
    } catch (const RuntimeError& e) {
        return e.what();
    }
    return {};
}

std::string figure_title(const Figure& figure, std::int32_t step)
{
    if (figure.request.rose)
        return rose_title(figure);
    const bool equal_area = figure.request.projection == Projection::equal_area;
    if (!figure.request.grid)
        return equal_area ? "Overlay for the equal-area net" : "Overlay for the stereographic net";
    const char* net = equal_area ? "Equal-area net" : "Stereographic net";
    return std::string(net) + ", step " + std::to_string(step) + "\u00b0";
}

std::vector<LegendRow> legend_rows(const Figure& figure)
{
    if (figure.request.rose)
        return rose_legend(figure);
    std::vector<LegendRow> rows = statistics_legend(figure);
    for (const ContourFigure& c : figure.contours) {
        const std::vector<LegendRow> levels = contour_legend(c);
        rows.insert(rows.end(), levels.begin(), levels.end());
    }
    return rows;
}

bool labelled(const NetParams& net)
{
    return (net.style.grid && net.style.labels != Labels::none) || net.style.labels == Labels::azimuth;
}

std::optional<Colour> net_colour(const Figure& figure)
{
    const FigureRequest& request = figure.request;
    if (request.net_colour)
        return request.net_colour;
    // Behind data a full net's lines are pale, so that the data read first.
    if (request.grid && !request.data_sets.empty())
        return light_grey;
    return std::nullopt;
}

Legend legend_of(const Figure& figure, const std::vector<LegendRow>& rows)
{
    // A rose's rows name its data sets themselves.
    static const std::vector<DataSet> none;
    return {figure.request.rose ? none : figure.data_sets(), figure.request.common_style, rows};
}

namespace {

bool on_screen(const Rendering& rendering)
{
    return rendering.picture.has_value() || rendering.units_per_inch == screen_dots_per_inch;
}

}  // namespace

Font legend_font(const Rendering& rendering, const Figure& figure)
{
    Font font = rendering.font;
    if (!on_screen(rendering))
        font.size_points = figure.request.font_points;
    return font;
}

DeviceSizes device_sizes(const Rendering& rendering, const Figure& figure)
{
    // Sizes on paper are millimetres at echelle units a centimetre; on the
    // screen's picture, pixels.
    const bool screen = on_screen(rendering);
    const int legend =
        points_to_pixels(legend_font(rendering, figure).size_points, static_cast<int>(std::lround(rendering.units_per_inch)));
    return {screen ? 1.0 : echelle / 10, label_height(rendering), screen, legend};
}

int label_height(const Rendering& rendering)
{
    return points_to_pixels(rendering.font.size_points, static_cast<int>(std::lround(rendering.units_per_inch)));
}

Point caption_place(const NetParams& net, int text_height)
{
    // Left-aligned with the outer circle, a line below the lowest label, or
    // a line and a half (the legend's spacing) below the hemisphere's note.
    const int circle = std::abs(round_to_int(net.radius * net.scale));
    if (net.hemisphere == Hemisphere::upper)
        return {net.centre.x - circle, hemisphere_note_place(net, text_height).y + text_height * 3 / 2};
    const int ring = std::abs(round_to_int(net.label_ring));
    return {net.centre.x - circle, net.centre.y + std::max(circle, ring) + 2 * text_height};
}

Point hemisphere_note_place(const NetParams& net, int text_height)
{
    // As the "N" over the net, mirrored: a type height clear of the lowest
    // label (the "0" under the net), its width reckoned as the labels' are,
    // 0.6 of the type height a character. The picture's 680 pixels hold it
    // above their frame.
    const int circle = std::abs(round_to_int(net.radius * net.scale));
    const int ring = std::abs(round_to_int(net.label_ring));
    const double characters = static_cast<double>(upper_hemisphere_note.size());
    const auto width = static_cast<int>(std::ceil(0.6 * text_height * characters));
    return {net.centre.x - width / 2, net.centre.y + std::max(circle, ring) + text_height};
}

}  // namespace morvo
