#include "measurement_drawing.h"

#include "arithmetic.h"
#include "geometry.h"
#include "made_ahead.h"
#include "number_text.h"
#include "printable_text.h"
#include "projection.h"
#include "text_width.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

std::optional<Shape> symbol_shape(Symbol symbol, int h)
{
    // Boxes and strokes span 2h units, their right and bottom edges left
    // out, so that each shape's middle is p itself, as the net's centre
    // mark's is: a box of 2h + 1 units would sit half a unit right of and
    // below its point.
    switch (symbol) {
    case Symbol::circle: return Shape{Shape::Kind::ellipse, -h, -h, h, h, {}};
    case Symbol::square: return Shape{Shape::Kind::rectangle, -h, -h, h, h, {}};
    case Symbol::triangle: return Shape{Shape::Kind::polygon, 0, 0, 0, 0, {{0, -h}, {h, h}, {-h, h}}};
    case Symbol::diamond: return Shape{Shape::Kind::polygon, 0, 0, 0, 0, {{0, -h}, {h, 0}, {0, h}, {-h, 0}}};
    case Symbol::dot: {
        // A small filled circle, a third of the symbol's size.
        const int d = std::max(1, h / 3);
        return Shape{Shape::Kind::ellipse, -d, -d, d, d, {}};
    }
    case Symbol::cross:
    case Symbol::plus: break;
    }
    return std::nullopt;
}

void draw_symbol(Canvas& canvas, Symbol symbol, Point p, int h)
{
    if (const std::optional<Shape> shape = symbol_shape(symbol, h)) {
        canvas.shapes(*shape, {&p, 1});
        return;
    }
    if (symbol == Symbol::cross) {
        canvas.move_to(p.x - h, p.y - h);
        canvas.line_to(p.x + h, p.y + h);
        canvas.move_to(p.x + h, p.y - h);
        canvas.line_to(p.x - h, p.y + h);
    } else {
        canvas.move_to(p.x - h, p.y);
        canvas.line_to(p.x + h, p.y);
        canvas.move_to(p.x, p.y - h);
        canvas.line_to(p.x, p.y + h);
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

namespace {

// The places of many directions on the net, each as device_point(plane, d)
// has it, by the very same operations in the same order, two at a time in
// the processor's vector registers. A curve's vertices are many and all
// well inside the device, so device_point's checks are folded into one test
// of every result: no intermediate that goes wrong (no number, an infinity,
// a zero divisor) can end as a whole number in range. Where the test fails,
// or the processor has no such registers, the caller reckons the points
// one by one, which throws what device_point throws.
#if defined(__SSE2__)

// Directions i and j, a component a register.
struct DirectionPair {
    __m128d east;
    __m128d north;
    __m128d down;
};

// Projects directions_at(i, j), directions i and j, for i = 0, 2, 4, ...
// below count (j = i + 1, or i again at an odd end) into out, which has
// room for count points; whether every point is in range.
template <bool equal_area, typename DirectionsAt>
bool project_in_range(const NetPlane& plane, std::size_t count, DirectionsAt directions_at, Point* out)
{
    // round_to_int's rounding and range.
    const __m128d shift = _mm_set1_pd(rounding_shift);
    const __m128d lowest = _mm_set1_pd(lowest_int32);
    const __m128d highest = _mm_set1_pd(highest_int32);
    const __m128d sign = _mm_set1_pd(-0.0);
    const __m128d r = _mm_set1_pd(plane.radius);
    // Turning the place half a turn about the centre, as seen_on does, is
    // taking the scale's sign away: (-u) * s and u * (-s) are the same.
    const __m128d scale = _mm_set1_pd(plane.hemisphere == Hemisphere::upper ? -plane.scale : plane.scale);
    const __m128d cx = _mm_set1_pd(plane.centre_x);
    const __m128d cy = _mm_set1_pd(plane.centre_y);
    __m128d in_range = _mm_cmpeq_pd(r, r);  // every bit set
    // The two places as whole device units, x and y of the one and of the
    // other, 0 where out of range.
    const auto project = [&](std::size_t i, std::size_t j) {
        const DirectionPair d = directions_at(i, j);
        const __m128d x = _mm_mul_pd(d.east, r);
        const __m128d y = _mm_mul_pd(_mm_xor_pd(d.north, sign), r);
        const __m128d z = _mm_mul_pd(d.down, r);
        __m128d k = _mm_div_pd(r, _mm_add_pd(z, r));
        if constexpr (equal_area)
            k = _mm_sqrt_pd(k);
        const __m128d u = _mm_sub_pd(_mm_add_pd(_mm_add_pd(cx, _mm_mul_pd(_mm_mul_pd(x, k), scale)), shift), shift);
        const __m128d v = _mm_sub_pd(_mm_add_pd(_mm_add_pd(cy, _mm_mul_pd(_mm_mul_pd(y, k), scale)), shift), shift);
        const __m128d fits = _mm_and_pd(_mm_and_pd(_mm_cmpge_pd(u, lowest), _mm_cmple_pd(u, highest)),
                                        _mm_and_pd(_mm_cmpge_pd(v, lowest), _mm_cmple_pd(v, highest)));
        in_range = _mm_and_pd(in_range, fits);
        // Nothing out of range is ever converted.
        return _mm_unpacklo_epi32(_mm_cvttpd_epi32(_mm_and_pd(u, fits)), _mm_cvttpd_epi32(_mm_and_pd(v, fits)));
    };
    static_assert(sizeof(Point) == 2 * sizeof(std::int32_t));
    std::size_t i = 0;
    for (; i + 1 < count; i += 2)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), project(i, i + 1));
    if (i < count)
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + i), project(i, i));
    return _mm_movemask_pd(in_range) == 3;
}

template <typename DirectionsAt>
bool project_in_range(const NetPlane& plane, std::size_t count, DirectionsAt directions_at, std::vector<Point>& points)
{
    points.resize(count);
    return plane.projection == Projection::equal_area
               ? project_in_range<true>(plane, count, directions_at, points.data())
               : project_in_range<false>(plane, count, directions_at, points.data());
}

#endif

void project_one_by_one(const NetPlane& plane, const std::vector<Direction>& directions, std::vector<Point>& points)
{
    points.clear();
    for (const Direction& d : directions)
        points.push_back(device_point(plane, d));
}

// The directions' places, each where device_point puts it; false, and the
// points left as they come, where one is not in range (or the processor
// cannot do them together).
bool projected_in_range(const NetPlane& plane, const std::vector<Direction>& directions, std::vector<Point>& points)
{
#if defined(__SSE2__)
    const Direction* in = directions.data();
    const auto stored = [in](std::size_t i, std::size_t j) {
        return DirectionPair{_mm_set_pd(in[j].east, in[i].east), _mm_set_pd(in[j].north, in[i].north),
                             _mm_set_pd(in[j].down, in[i].down)};
    };
    return project_in_range(plane, directions.size(), stored, points);
#else
    (void)plane;
    (void)directions;
    (void)points;
    return false;
#endif
}

}  // namespace

void project_directions(const NetPlane& plane, const std::vector<Direction>& directions, std::vector<Point>& points)
{
    if (!projected_in_range(plane, directions, points))
        project_one_by_one(plane, directions, points);
}

void project_great_circle(const NetPlane& plane, const Plane& p, std::vector<Direction>& vertices,
                          std::vector<Point>& points)
{
#if defined(__SSE2__)
    const GreatCircleSweep circle = great_circle_sweep(p);
    const SweepAngle* turns = circle.turns.data();
    const __m128d strike_east = _mm_set1_pd(circle.strike.east);
    const __m128d strike_north = _mm_set1_pd(circle.strike.north);
    const __m128d dip_east = _mm_set1_pd(circle.down_dip.east);
    const __m128d dip_north = _mm_set1_pd(circle.down_dip.north);
    const __m128d dip_down = _mm_set1_pd(circle.down_dip.down);
    const __m128d zero = _mm_setzero_pd();
    static_assert(sizeof(SweepAngle) == 2 * sizeof(double));
    const auto swept = [&](std::size_t i, std::size_t j) {
        const __m128d at_i = _mm_loadu_pd(&turns[i].cos);
        const __m128d at_j = _mm_loadu_pd(&turns[j].cos);
        const __m128d c = _mm_unpacklo_pd(at_i, at_j);
        const __m128d s = _mm_unpackhi_pd(at_i, at_j);
        const __m128d down = _mm_mul_pd(s, dip_down);
        return DirectionPair{_mm_add_pd(_mm_mul_pd(c, strike_east), _mm_mul_pd(s, dip_east)),
                             _mm_add_pd(_mm_mul_pd(c, strike_north), _mm_mul_pd(s, dip_north)),
                             _mm_and_pd(down, _mm_cmpgt_pd(down, zero))};
    };
    // The sweep starts at a turn of exactly (1, 0), on the strike itself;
    // its last turn only comes near the opposite strike (or the strike),
    // which ends the circle instead.
    if (project_in_range(plane, circle.turns.size(), swept, points)) {
        points.back() = device_point(plane, circle.whole ? circle.strike
                                                         : Direction{-circle.strike.east, -circle.strike.north, 0.0});
        return;
    }
#endif
    great_circle(p, vertices);
    project_one_by_one(plane, vertices, points);
}

void draw_directions(Canvas& canvas, const NetPlane& plane, const std::vector<Direction>& vertices)
{
    std::vector<Point> points;
    project_directions(plane, vertices, points);
    canvas.polyline(points);
}

std::vector<LabelPlace> label_places(const NetPlane& plane, const DataSet& set, const SettledStyle& style)
{
    std::vector<LabelPlace> places;
    const auto add = [&](std::size_t i, Point at) {
        if (i < set.labels.size() && !set.labels[i].empty())
            places.push_back({at, set.labels[i]});
    };
    if (set.kind == DataKind::lines) {
        for (std::size_t i = 0; i < set.lines.size() && i < set.labels.size(); ++i)
            add(i, device_point(plane, direction(set.lines[i])));
        return places;
    }
    const bool poles = style.as != PlaneDrawing::great_circles;
    for (std::size_t i = 0; i < set.planes.size() && i < set.labels.size(); ++i) {
        const Plane& p = set.planes[i];
        add(i, poles ? device_point(plane, direction(pole(p)))
                     : device_point(plane, direction(Line{p.dip_direction, p.dip})));
    }
    return places;
}

TextBox label_box(const LabelPlace& label, int h, const DeviceSizes& sizes)
{
    const int height = sizes.legend_height;
    const int left = label.at.x + h + std::max(1, height / 4);
    const int top = label.at.y - height / 2;
    return {left, top, left + text_width(printable_text(label.text), height), top + height};
}

namespace {

void draw_labels(Canvas& canvas, const NetPlane& plane, const DataSet& set, const SettledStyle& style,
                 const DeviceSizes& sizes)
{
    const int h = std::max(half_size(style, sizes), 1);
    for (const LabelPlace& label : label_places(plane, set, style)) {
        const TextBox box = label_box(label, h, sizes);
        canvas.text_out(box.left, box.top, printable_text(label.text));
    }
}

// Lines as symbols, their places reckoned a run at a time, a little ahead
// of their drawing, on a second thread.
void draw_line_symbols(Canvas& canvas, const NetPlane& plane, const std::vector<Line>& lines, Symbol symbol, int h)
{
    constexpr std::size_t run_length = 64;
    struct Places {
        std::vector<Direction> directions;
        std::vector<Point> points;
        bool in_range = false;
    };
    const std::optional<Shape> shape = symbol_shape(symbol, h);
    const auto run_of = [&](std::size_t i) {
        const std::size_t first = i * run_length;
        return std::span<const Line>(lines).subspan(first, std::min(run_length, lines.size() - first));
    };
    made_ahead<Places>(
        (lines.size() + run_length - 1) / run_length, !canvas.keeps_a_core_busy(),
        [&](std::size_t i, Places& places) {
            places.directions.clear();
            for (const Line& line : run_of(i))
                places.directions.push_back(direction(line));
            places.in_range = projected_in_range(plane, places.directions, places.points);
        },
        [&](std::size_t i, const Places& places) {
            if (!places.in_range) {
                // One by one, so that what cannot be placed stops the
                // drawing where it always did, the lines before it drawn.
                for (const Line& line : run_of(i))
                    draw_symbol(canvas, symbol, device_point(plane, direction(line)), h);
            } else if (shape) {
                canvas.shapes(*shape, places.points);
            } else {
                for (const Point& p : places.points)
                    draw_symbol(canvas, symbol, p, h);
            }
        });
}

void draw_set(Canvas& canvas, const NetPlane& plane, const DataSet& set, const SettledStyle& style,
              const DeviceSizes& sizes, const Pen& text_pen, const Brush& text_brush)
{
    use_style(canvas, style, sizes);
    const int h = half_size(style, sizes);
    const bool noted = canvas.keeps_notes();
    if (set.kind == DataKind::lines && noted) {
        for (const Line& line : set.lines) {
            canvas.annotate("datum line " + number_text(line.trend) + ' ' + number_text(line.plunge));
            draw_symbol(canvas, style.symbol, device_point(plane, direction(line)), h);
        }
    } else if (set.kind == DataKind::lines) {
        draw_line_symbols(canvas, plane, set.lines, style.symbol, h);
    } else {
        // Each plane's places on the net are reckoned a little ahead of its
        // drawing, on a second thread.
        const bool circles = style.as != PlaneDrawing::poles;
        const bool poles = style.as != PlaneDrawing::great_circles;
        struct Places {
            std::vector<Point> circle;
            Point pole;
        };
        std::vector<Direction> vertices;  // the maker's alone
        made_ahead<Places>(
            set.planes.size(), !canvas.keeps_a_core_busy(),
            [&](std::size_t i, Places& places) {
                const Plane& p = set.planes[i];
                if (circles)
                    project_great_circle(plane, p, vertices, places.circle);
                if (poles)
                    places.pole = device_point(plane, direction(pole(p)));
            },
            [&](std::size_t i, const Places& places) {
                const Plane& p = set.planes[i];
                const std::string read =
                    noted ? number_text(p.dip_direction) + ' ' + number_text(p.dip) : std::string();
                if (circles) {
                    if (noted)
                        canvas.annotate("datum plane " + read);
                    canvas.polyline(places.circle);
                }
                if (poles) {
                    if (noted)
                        canvas.annotate("datum pole " + read);
                    draw_symbol(canvas, style.symbol, places.pole, h);
                }
            });
    }
    if (!set.labels.empty()) {
        canvas.pen = text_pen;
        canvas.brush = text_brush;
        draw_labels(canvas, plane, set, style, sizes);
    }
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
    if (net.style.labels == Labels::azimuth) {
        // Just over the "0" that labels north.
        const std::vector<AzimuthLabel> labels = azimuth_labels(net);
        return labels.front().y - h / 4 - h;
    }
    const int circle = std::abs(round_to_int(net.radius * net.scale));
    const int above = net_labelled ? std::max(circle, std::abs(round_to_int(net.label_ring))) + 2 * h
                                   : circle + h + h / 2;
    return net.centre.y - above;
}

void draw_north_mark(Canvas& canvas, const NetParams& net, bool net_labelled, const DeviceSizes& sizes)
{
    canvas.text_out(net.centre.x - text_width("N", sizes.text_height) / 2, north_mark_top(net, net_labelled, sizes), "N");
}

}  // namespace morvo
