#include "page_fit.h"

#include "arithmetic.h"
#include "conversions.h"
#include "measurement_drawing.h"
#include "runtime_error.h"

#include <QString>

#include <algorithm>
#include <cmath>
#include <vector>

namespace morvo {
namespace {

struct Box {
    double left;
    double top;
    double right;
    double bottom;
};

// What the net covers on the sheet, in device units, reckoning each label
// as three digits of 0.6 of the type's height in width and 1.2 of it in
// height.
Box extent_of(const Options& options, const Figure& figure, const Sheet& sheet, const NetParams& net,
              int text_height)
{
    const double pen = std::max(net.style.minor_width, net.style.major_width);
    const double circle = std::abs(net.radius * net.scale) + pen / 2;
    const double cx = net.centre.x, cy = net.centre.y;
    Box box{cx - circle, cy - circle, cx + circle, cy + circle};
    const double digit = 0.6 * text_height, line = 1.2 * text_height;
    if (net.style.labels != Labels::none) {
        const double ring = std::abs(std::round(net.label_ring));
        box.left = std::min(box.left, cx - ring - net.mirrored_label_hundreds.left);
        box.right = std::max(box.right, cx + ring - net.right_label.left + 3 * digit);
        box.top = std::min(box.top, cy - ring - net.right_label.up);
        box.bottom = std::max(box.bottom, cy + ring - net.right_label.up + line);
    }
    if (net.hemisphere == Hemisphere::upper) {
        const Point at = hemisphere_note_place(net, text_height);
        box.left = std::min(box.left, static_cast<double>(at.x));
        box.right = std::max(box.right, at.x + static_cast<double>(upper_hemisphere_note.size()) * digit);
        box.bottom = std::max(box.bottom, at.y + line);
    }
    if (options.caption) {
        const Point at = caption_place(net, text_height);
        box.bottom = std::max(box.bottom, at.y + line);
        box.right = std::max(box.right, at.x + static_cast<double>(title_for(options, figure).size()) * digit);
    }
    if (figure.has_overlay()) {
        const DeviceSizes sizes = device_sizes(sheet.rendering);
        box.top = std::min(box.top, static_cast<double>(north_mark_top(net, labelled(net), sizes)));
        if (figure.request.legend) {
            const LegendBox legend = legend_box(net, figure.data_sets(), figure.request.common_style, sizes,
                                                legend_rows(figure));
            box.left = std::min(box.left, static_cast<double>(legend.left));
            box.top = std::min(box.top, static_cast<double>(legend.top));
            box.right = std::max(box.right, static_cast<double>(legend.right));
            box.bottom = std::max(box.bottom, static_cast<double>(legend.bottom));
        }
    }
    return box;
}

Options with_radius(Options options, double radius_cm)
{
    options.radius = QString::number(radius_cm, 'f', 2).toStdString();
    return options;
}

}  // namespace

bool net_fits(const Options& options, const Figure& figure, const Sheet& sheet, double radius_cm)
{
    const Options sized = with_radius(options, radius_cm);
    NetParams net;
    try {
        net = net_for(sized, figure, sheet);
    } catch (const RuntimeError&) {
        return false;
    }
    const Box box = extent_of(sized, figure, sheet, net, label_height(sheet.rendering));
    const auto units = [](double mm) { return mm / 10 * echelle; };
    const double margin = units(printer_margin_mm);
    return box.left >= margin && box.top >= margin && box.right <= units(sheet.page.width) - margin
           && box.bottom <= units(sheet.page.height) - margin;
}

double largest_fitting_radius(const Options& options, const Figure& figure, const Sheet& sheet)
{
    // A larger net covers more in either placement: halve the hundredths.
    long low = 0, high = 10'000'000;  // 1 km
    while (low < high) {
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
    std::string message = "the net does not fit on the page: a radius of " + QString::number(radius).toStdString()
                          + " cm runs off " + paper + ", " + place + "; ";
    message += largest > 0 ? "the largest radius that fits is " + QString::number(largest, 'f', 2).toStdString() + " cm"
                           : "no radius fits";
    return message + " (or give --allow-clip)";
}

}  // namespace morvo
