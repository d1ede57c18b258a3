/*
 * Reckons the rectangle, in device units, that a figure takes up on its canvas. net_extent starts
 * from the outer circle and widens it for the labels, hemisphere note and caption; figure_extent
 * widens that for the overlay and legend. legend_under needs only the net's extent, and its result
 * can serve as the legend place given to figure_extent. The note and caption places come from the
 * same functions draw_figure calls, so the reckoning follows the drawing when those change.
 */
#include "figure_extent.h"

#include "arithmetic.h"
#include "data_sets.h"
#include "measurement_drawing.h"
#include "projection.h"
#include "text_width.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace morvo {
namespace {

// Grows the extent to the union of both rectangles and never shrinks it. Device y runs downwards,
// so top takes the smaller value and bottom the larger.
void cover(Extent& extent, double left, double top, double right, double bottom)
{
    extent.left = std::min(extent.left, left);
    extent.top = std::min(extent.top, top);
    extent.right = std::max(extent.right, right);
    extent.bottom = std::max(extent.bottom, bottom);
}

// The measurements: symbols on the outer circle stand half their size past
// it, and labels beside their places.
void cover_measurements(Extent& extent, const Figure& figure, const NetParams& net, const DeviceSizes& sizes)
{
    const double circle = std::abs(net.radius * net.scale);
    const double cx = net.centre.x, cy = net.centre.y;
    const NetPlane plane = net_plane(net);
    for (const DataSet& set : figure.data_sets()) {
        const SettledStyle style = settled_style(set, figure.request.common_style, sizes.on_screen);
        const bool symbols = set.kind == DataKind::lines || style.as != PlaneDrawing::great_circles;
        // Great circles alone carry no symbols and add nothing. Otherwise the whole circle is
        // widened instead of projecting each measurement: a radius of 300 and a half size of 3
        // reach 303 from the centre.
        const double h = symbols ? half_size(style, sizes) : 0;
        cover(extent, cx - circle - h, cy - circle - h, cx + circle + h, cy + circle + h);
        if (set.labels.empty())
            continue;
        const int clear = std::max(half_size(style, sizes), 1);
        for (const LabelPlace& label : label_places(plane, set, style)) {
            const TextBox box = label_box(label, clear, sizes);
            cover(extent, box.left, box.top, box.right, box.bottom);
        }
    }
}

}  // namespace

Extent net_extent(const NetParams& net, const Rendering& rendering, const std::optional<std::string>& caption)
{
    const int text_height = label_height(rendering);
    // Half the outer circle's stroke lies outside its radius; the wider of the two pens is allowed
    // for.
    const double pen = std::max(net.style.minor_width, net.style.major_width);
    const double circle = std::abs(net.radius * net.scale) + pen / 2;
    const double cx = net.centre.x, cy = net.centre.y;
    Extent extent{cx - circle, cy - circle, cx + circle, cy + circle};
    const double digit = 0.6 * text_height, line = 1.2 * text_height;
    if (net.style.labels == Labels::azimuth) {
        for (const AzimuthLabel& label : azimuth_labels(net))
            cover(extent, label.x, label.y, label.x + label.width, label.y + label.height);
    } else if (net.style.labels != Labels::none) {
        const double ring = std::abs(std::round(net.label_ring));
        // The right edge leaves room for three digits from where the right label starts, and the
        // bottom for one line below its top.
        cover(extent, cx - ring - net.mirrored_label_hundreds.left, cy - ring - net.right_label.up,
              cx + ring - net.right_label.left + 3 * digit, cy + ring - net.right_label.up + line);
    }
    if (net.hemisphere == Hemisphere::upper) {
        const Point at = hemisphere_note_place(net, text_height);
        cover(extent, at.x, at.y, at.x + text_width(upper_hemisphere_note, text_height), at.y + line);
    }
    if (caption) {
        const Point at = caption_place(net, text_height);
        // The caption starts at the circle's left edge, so a long one widens the extent only to
        // the right.
        cover(extent, at.x, at.y, at.x + text_width(*caption, text_height), at.y + line);
    }
    return extent;
}

LegendPlace legend_under(const NetParams& net, const Figure& figure, const Rendering& rendering,
                         const std::optional<std::string>& caption, int left_limit, int right_limit)
{
    const Extent own = net_extent(net, rendering, caption);
    const DeviceSizes sizes = device_sizes(rendering, figure);
    // Rounded up before the half-line gap is added, so the legend starts clear of the net: a
    // bottom of 700.3 and a legend height of 16 give 701 + 8 = 709.
    return {LegendPlace::Side::under, static_cast<int>(std::ceil(own.bottom)) + sizes.legend_height / 2, left_limit,
            right_limit};
}

Extent figure_extent(const Figure& figure, const NetParams& net, const Rendering& rendering,
                     const std::optional<std::string>& caption, const LegendPlace& legend_place)
{
    Extent extent = net_extent(net, rendering, caption);
    // Without an overlay draw_figure draws no legend either, even when one is asked for.
    if (!figure.has_overlay())
        return extent;
    const DeviceSizes sizes = device_sizes(rendering, figure);
    // Only the top can move here, since the other three edges are the extent's own.
    cover(extent, extent.left, north_mark_top(net, labelled(net), sizes), extent.right, extent.bottom);
    if (!figure.request.rose)
        cover_measurements(extent, figure, net, sizes);
    if (figure.request.legend) {
        const std::vector<LegendRow> rows = legend_rows(figure);
        const LegendBox box = legend_box(net, legend_of(figure, rows), sizes, legend_place);
        cover(extent, box.left, box.top, box.right, box.bottom);
    }
    return extent;
}

}  // namespace morvo
