#include "figure.h"

#include "arithmetic.h"
#include "cone_drawing.h"
#include "runtime_error.h"
#include "statistics_figures.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace morvo {

Figure build_figure(FigureRequest request)
{
    std::vector<std::string> notes = make_data_sets(request.data_sets);
    split_into_groups(request.data_sets);
    // A data set drawn in no colour given takes the next of the palette.
    if (!request.common_style.colour)
        for (std::size_t i = 0; i < request.data_sets.size(); ++i)
            if (!request.data_sets[i].style.colour)
                request.data_sets[i].style.colour = palette_colour(i);
    Figure figure;
    figure.statistics = data_set_statistics(request.data_sets, request.common_style);
    if (request.contours)
        figure.contours = contour_figure(request.data_sets, *request.contours, request.projection);
    figure.request = std::move(request);
    figure.notes = std::move(notes);
    return figure;
}

std::string draw_figure(Canvas& canvas, const Figure& figure, std::int32_t step, const Rendering& rendering,
                        const NetParams& net, const std::optional<std::string>& caption)
{
    const FigureRequest& request = figure.request;
    try {
        const ContourFigure* contours = figure.contours ? &*figure.contours : nullptr;
        if (contours != nullptr && contours->filled) {
            // The bands lie under the net: on the picture once it is wiped.
            canvas.pen = rendering.pen;
            canvas.font = rendering.font;
            if (rendering.picture)
                wipe_picture(canvas, *rendering.picture);
            draw_bands(canvas, net, *contours);
            Rendering wiped = rendering;
            wiped.picture.reset();
            plot(canvas, step, wiped, net);
        } else {
            plot(canvas, step, rendering, net);
        }
        if (caption) {
            const Point at = caption_place(net, label_height(rendering));
            canvas.text_out(at.x, at.y, *caption);
        }
        if (figure.has_overlay()) {
            const DeviceSizes sizes = device_sizes(rendering);
            if (contours != nullptr)
                draw_contour_lines(canvas, net, *contours, sizes);
            draw_data_sets(canvas, net, request.data_sets, request.common_style, sizes);
            draw_cones(canvas, net, request, sizes);
            draw_statistics_figures(canvas, net, figure, sizes);
            draw_north_mark(canvas, net, labelled(net), sizes);
            if (request.legend)
                draw_legend(canvas, net, request.data_sets, request.common_style, sizes, legend_rows(figure));
        }
    } catch (const RuntimeError& e) {
        return e.what();
    }
    return {};
}

std::string figure_title(const Figure& figure, std::int32_t step)
{
    const char* net = figure.request.projection == Projection::equal_area ? "Equal-area net" : "Stereographic net";
    return std::string(net) + ", step " + std::to_string(step) + "\u00b0";
}

std::vector<LegendRow> legend_rows(const Figure& figure)
{
    return figure.contours ? contour_legend(*figure.contours) : std::vector<LegendRow>{};
}

bool labelled(const NetParams& net) { return net.style.grid && net.style.labels != Labels::none; }

DeviceSizes device_sizes(const Rendering& rendering)
{
    // Sizes on paper are millimetres at echelle units a centimetre; on the
    // screen's picture, pixels.
    const bool on_screen = rendering.picture.has_value() || rendering.units_per_inch == screen_dots_per_inch;
    return {on_screen ? 1.0 : echelle / 10, label_height(rendering), on_screen};
}

int label_height(const Rendering& rendering)
{
    return points_to_pixels(rendering.font.size_points, static_cast<int>(std::lround(rendering.units_per_inch)));
}

Point caption_place(const NetParams& net, int text_height)
{
    // Left-aligned with the outer circle, a line below the lowest label.
    const int circle = std::abs(round_to_int(net.radius * net.scale));
    const int ring = std::abs(round_to_int(net.label_ring));
    return {net.centre.x - circle, net.centre.y + std::max(circle, ring) + 2 * text_height};
}

}  // namespace morvo
