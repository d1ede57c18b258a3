#include "measurement_drawing.h"

#include "arithmetic.h"
#include "geometry.h"
#include "number_text.h"
#include "printable_text.h"
#include "projection.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace morvo {
namespace {

int device_units(double size, const DeviceSizes& sizes) { return std::max(1, round_to_int(size * sizes.units_per_size)); }

}  // namespace

Point device_point(const PlanePoint& device_position) { return {round_to_int(device_position.u), round_to_int(device_position.v)}; }

NetPlane net_plane(const NetParams& net)
{
    return {static_cast<double>(net.centre.x), static_cast<double>(net.centre.y), net.radius, net.scale,
            net.projection, net.hemisphere};
}

void draw_symbol(Canvas& canvas, Symbol symbol, Point p, int h)
{
    // Boxes and strokes span 2h units, their right and bottom edges left
    // out, so that each shape's middle is p itself, as the net's centre
    // mark's is: a box of 2h + 1 units would sit half a unit right of and
    // below its point.
    switch (symbol) {
    case Symbol::circle:
        canvas.ellipse(p.x - h, p.y - h, p.x + h, p.y + h);
        break;
    case Symbol::square:
        canvas.rectangle(p.x - h, p.y - h, p.x + h, p.y + h);
        break;
    case Symbol::triangle:
        canvas.polygon({{p.x, p.y - h}, {p.x + h, p.y + h}, {p.x - h, p.y + h}});
        break;
    case Symbol::diamond:
        canvas.polygon({{p.x, p.y - h}, {p.x + h, p.y}, {p.x, p.y + h}, {p.x - h, p.y}});
        break;
    case Symbol::cross:
        canvas.move_to(p.x - h, p.y - h);
        canvas.line_to(p.x + h, p.y + h);
        canvas.move_to(p.x + h, p.y - h);
        canvas.line_to(p.x - h, p.y + h);
        break;
    case Symbol::plus:
        canvas.move_to(p.x - h, p.y);
        canvas.line_to(p.x + h, p.y);
        canvas.move_to(p.x, p.y - h);
        canvas.line_to(p.x, p.y + h);
        break;
    case Symbol::dot: {
        const int d = std::max(1, h / 3);
        canvas.ellipse(p.x - d, p.y - d, p.x + d, p.y + d);
        break;
    }
    }
}

Colour contrasting(Colour colour)
{
    // Relative luminance of the sRGB colour, roughly: the channels' squares.
    const auto linear = [](std::uint8_t c) { return (c / 255.0) * (c / 255.0); };
    const double luminance =
        0.2126 * linear(red_of(colour)) + 0.7152 * linear(green_of(colour)) + 0.0722 * linear(blue_of(colour));
    return luminance < 0.18 ? white : black;
}

void draw_figure_mark(Canvas& canvas, FigureMark mark, Point p, int h, Colour colour, int outline_width)
{
    const Pen pen = canvas.pen;
    const Brush brush = canvas.brush;
    canvas.pen = Pen{contrasting(colour), outline_width, PenStyle::solid, PenMode::copy};
    canvas.brush = Brush{colour, true};
    if (mark == FigureMark::square)
        canvas.rectangle(p.x - h, p.y - h, p.x + h + 1, p.y + h + 1);
    else
        canvas.polygon({{p.x, p.y - h - h / 3}, {p.x + h + h / 3, p.y}, {p.x, p.y + h + h / 3}, {p.x - h - h / 3, p.y}});
    canvas.pen = pen;
    canvas.brush = brush;
}

void use_style(Canvas& canvas, const SettledStyle& style, const DeviceSizes& sizes)
{
    canvas.pen = Pen{style.colour, device_units(style.line_width, sizes), PenStyle::solid, PenMode::copy};
    canvas.brush = Brush{style.colour, true};
}

int half_size(const SettledStyle& style, const DeviceSizes& sizes)
{
    return std::max(1, round_to_int(style.symbol_size * sizes.units_per_size / 2));
}

void draw_directions(Canvas& canvas, const NetPlane& plane, const std::vector<Direction>& vertices)
{
    std::vector<Point> points;
    points.reserve(vertices.size());
    for (const Direction& d : vertices)
        points.push_back(device_point(plane, d));
    canvas.polyline(points);
}

namespace {

void draw_great_circle(Canvas& canvas, const NetPlane& plane, const Plane& p)
{
    draw_directions(canvas, plane, great_circle(p));
}

// The labels of a set's measurements, each beside its place (a symbol's
// centre, a great circle's lowest point), clear of a symbol h device units
// each side.
void draw_labels(Canvas& canvas, const std::vector<Point>& places, const std::vector<std::string>& labels, int h,
                 const DeviceSizes& sizes)
{
    const int gap = std::max(1, sizes.text_height / 4);
    for (std::size_t i = 0; i < places.size() && i < labels.size(); ++i)
        if (!labels[i].empty())
            canvas.text_out(places[i].x + h + gap, places[i].y - sizes.text_height / 2, printable_text(labels[i]));
}

void draw_set(Canvas& canvas, const NetPlane& plane, const DataSet& set, const SettledStyle& style,
              const DeviceSizes& sizes, const Pen& text_pen, const Brush& text_brush)
{
    use_style(canvas, style, sizes);
    const int h = half_size(style, sizes);
    const bool noted = canvas.keeps_notes();
    const bool labelled = !set.labels.empty();
    std::vector<Point> places;
    if (set.kind == DataKind::lines) {
        for (const Line& line : set.lines) {
            if (noted)
                canvas.annotate("datum line " + number_text(line.trend) + ' ' + number_text(line.plunge));
            const Point p = device_point(plane, direction(line));
            draw_symbol(canvas, style.symbol, p, h);
            if (labelled)
                places.push_back(p);
        }
    } else {
        const bool circles = style.as != PlaneDrawing::poles;
        const bool poles = style.as != PlaneDrawing::great_circles;
        for (const Plane& p : set.planes) {
            const std::string read = noted ? number_text(p.dip_direction) + ' ' + number_text(p.dip) : std::string();
            if (circles) {
                if (noted)
                    canvas.annotate("datum plane " + read);
                draw_great_circle(canvas, plane, p);
            }
            if (poles) {
                if (noted)
                    canvas.annotate("datum pole " + read);
                draw_symbol(canvas, style.symbol, device_point(plane, direction(pole(p))), h);
            }
            if (labelled)
                places.push_back(poles ? device_point(plane, direction(pole(p)))
                                       : device_point(plane, direction(Line{p.dip_direction, p.dip})));
        }
    }
    if (labelled) {
        canvas.pen = text_pen;
        canvas.brush = text_brush;
        draw_labels(canvas, places, set.labels, std::max(h, 1), sizes);
    }
}

int line_height(const DeviceSizes& sizes) { return sizes.text_height * 3 / 2; }

int text_width(const std::string& text, const DeviceSizes& sizes)
{
    // As the labels are reckoned: 0.6 of the type height a character.
    return static_cast<int>(std::ceil(0.6 * sizes.text_height * static_cast<double>(text.size())));
}

}  // namespace

void draw_data_sets(Canvas& canvas, const NetParams& net, const std::vector<DataSet>& sets, const DataStyle& common,
                    const DeviceSizes& sizes)
{
    const Pen pen = canvas.pen;
    const Brush brush = canvas.brush;
    const NetPlane plane = net_plane(net);
    for (const DataSet& set : sets)
        draw_set(canvas, plane, set, settled_style(set, common, sizes.on_screen), sizes, pen, brush);
    canvas.pen = pen;
    canvas.brush = brush;
}

int north_mark_top(const NetParams& net, bool net_labelled, const DeviceSizes& sizes)
{
    const int h = sizes.text_height;
    const int circle = std::abs(round_to_int(net.radius * net.scale));
    const int above = net_labelled ? std::max(circle, std::abs(round_to_int(net.label_ring))) + 2 * h
                                   : circle + h + h / 2;
    return net.centre.y - above;
}

void draw_north_mark(Canvas& canvas, const NetParams& net, bool net_labelled, const DeviceSizes& sizes)
{
    canvas.text_out(net.centre.x - text_width("N", sizes) / 2, north_mark_top(net, net_labelled, sizes), "N");
}

std::string legend_text(const DataSet& set, const SettledStyle& style)
{
    return style.name + " (" + std::to_string(set.count()) + ")";
}

LegendBox legend_box(const NetParams& net, const std::vector<DataSet>& sets, const DataStyle& common,
                     const DeviceSizes& sizes, std::span<const LegendRow> more)
{
    int widest = 0;
    for (const DataSet& set : sets)
        widest = std::max(widest, text_width(legend_text(set, settled_style(set, common, sizes.on_screen)), sizes));
    for (const LegendRow& row : more)
        widest = std::max(widest, text_width(row.text, sizes));
    const int h = sizes.text_height;
    const int width = 2 * h + widest;
    const int height = line_height(sizes) * static_cast<int>(sets.size() + more.size());
    if (sizes.on_screen) {
        return {h, h, h + width, h + height};
    }
    // Beside the net, clear of its right-hand labels (three digits and
    // their offset).
    const int circle = std::abs(round_to_int(net.radius * net.scale));
    const int ring = std::abs(round_to_int(net.label_ring));
    const int left = net.centre.x + std::max(circle, ring) + 3 * h;
    const int top = net.centre.y - circle;
    return {left, top, left + width, top + height};
}

void draw_legend(Canvas& canvas, const NetParams& net, const std::vector<DataSet>& sets, const DataStyle& common,
                 const DeviceSizes& sizes, std::span<const LegendRow> more)
{
    const Pen pen = canvas.pen;
    const Brush brush = canvas.brush;
    const LegendBox box = legend_box(net, sets, common, sizes, more);
    const int h = sizes.text_height;
    int y = box.top;
    for (const DataSet& set : sets) {
        const SettledStyle style = settled_style(set, common, sizes.on_screen);
        use_style(canvas, style, sizes);
        const Point mark{box.left + h / 2, y + h / 2};
        const bool stroke_only = set.kind == DataKind::planes && style.as == PlaneDrawing::great_circles;
        if (stroke_only) {
            canvas.move_to(box.left, mark.y);
            canvas.line_to(box.left + h + h / 2, mark.y);
        } else {
            draw_symbol(canvas, style.symbol, mark, std::min(half_size(style, sizes), h / 2));
        }
        canvas.pen = pen;
        canvas.brush = brush;
        canvas.text_out(box.left + 2 * h, y, legend_text(set, style));
        y += line_height(sizes);
    }
    for (const LegendRow& row : more) {
        const int thin = device_units(sizes.on_screen ? 1.0 : 0.25, sizes);
        canvas.pen = Pen{black, thin, PenStyle::solid, PenMode::copy};
        canvas.brush = Brush{row.colour, true};
        const Point mark{box.left + h / 2, y + h / 2};
        switch (row.mark) {
        case LegendRow::Mark::swatch:
            canvas.rectangle(box.left, y, box.left + h + h / 2 + 1, y + h + 1);
            break;
        case LegendRow::Mark::stroke:
            canvas.pen.colour = row.colour;
            canvas.move_to(box.left, y + h / 2);
            canvas.line_to(box.left + h + h / 2, y + h / 2);
            break;
        case LegendRow::Mark::square:
        case LegendRow::Mark::diamond:
            draw_figure_mark(canvas, row.mark == LegendRow::Mark::square ? FigureMark::square : FigureMark::diamond,
                             mark, std::max(1, h * 3 / 8), row.colour, thin);
            break;
        case LegendRow::Mark::none:
            break;
        }
        canvas.pen = pen;
        canvas.brush = brush;
        canvas.text_out(box.left + 2 * h, y, row.text);
        y += line_height(sizes);
    }
}

}  // namespace morvo
