#include "qt_canvas.h"

#include "qt_colours.h"
#include "arithmetic.h"

#include <QFontMetrics>
#include <QPaintEngine>
#include <QBrush>
#include <QPainterPath>
#include <QPen>
#include <QPoint>
#include <QPolygon>
#include <QPolygonF>
#include <QRect>
#include <QTransform>
#include <QString>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace morvo {
namespace {

// Where a shape given in device units is: at the origin.
constexpr Point origin_place;

// A stamp's run of pixels into the bitmap: a symbol's runs are a few
// pixels each, fewer than a call to copy them would cost.
void copy_pixels(std::uint32_t* to, const std::uint32_t* from, int count)
{
    for (; count >= 4; count -= 4, to += 4, from += 4)
        std::memcpy(to, from, 4 * sizeof *to);
    for (; count > 0; --count)
        *to++ = *from++;
}

// Boxes are given by two corners whose right and bottom edges are
// exclusive; as a QRect that is the width and height between them.
QRect exclusive_box(int x1, int y1, int x2, int y2)
{
    if (x2 < x1)
        std::swap(x1, x2);
    if (y2 < y1)
        std::swap(y1, y2);
    return QRect(QPoint(x1, y1), QSize(x2 - x1, y2 - y1));
}

// A stroked QRect grows by the pen's width; take it back so the outline
// lies inside the box.
QRect stroked_box(int x1, int y1, int x2, int y2)
{
    return exclusive_box(x1, y1, x2, y2).adjusted(0, 0, -1, -1);
}

Qt::PenStyle to_qt(PenStyle style)
{
    switch (style) {
    case PenStyle::dash: return Qt::DashLine;
    case PenStyle::dot: return Qt::DotLine;
    case PenStyle::clear: return Qt::NoPen;
    case PenStyle::solid: break;
    }
    return Qt::SolidLine;
}

// Sets a painter up to draw with the pen and the brush.
void set_up(QPainter& painter, const Pen& drawing_pen, const Brush& drawing_brush)
{
    // A flat cap leaves a line's end point undrawn.
    QPen qpen(to_qcolor(drawing_pen.colour), std::max(drawing_pen.width, 1), to_qt(drawing_pen.style), Qt::FlatCap,
              Qt::MiterJoin);
    painter.setPen(qpen);
    painter.setBrush(drawing_brush.solid ? QBrush(to_qcolor(drawing_brush.colour)) : QBrush(Qt::NoBrush));
    painter.setCompositionMode(drawing_pen.mode == PenMode::xor_ ? QPainter::RasterOp_SourceXorDestination
                                                                 : QPainter::CompositionMode_SourceOver);
}

}  // namespace

QtCanvas::QtCanvas(QPaintDevice& device, int dots_per_inch)
    : painter_(&device), dots_per_inch_(dots_per_inch)
{
    polyline_.reserve(256);
    vector_device_ = painter_.isActive() && painter_.paintEngine()->type() != QPaintEngine::Raster;
    device_width_ = device.width();
    device_height_ = device.height();
}

QtCanvas::QtCanvas(QImage& image, int dots_per_inch) : QtCanvas(static_cast<QPaintDevice&>(image), dots_per_inch)
{
    const QImage::Format format = image.format();
    const bool plain_pixels = format == QImage::Format_RGB32 || format == QImage::Format_ARGB32
                              || format == QImage::Format_ARGB32_Premultiplied;
    // The painter already holds the image unshared, so bits() does not copy it.
    if (plain_pixels && painter_.isActive())
        pixels_ = PixelBuffer{reinterpret_cast<std::uint32_t*>(image.bits()),
                              static_cast<int>(image.bytesPerLine() / 4), image.width(), image.height()};
}

QtCanvas::~QtCanvas() { flush(); }

bool QtCanvas::draws_pixels_directly(const Pen& line_pen) const
{
    return pixels_ && line_pen.style == PenStyle::solid && line_pen.mode == PenMode::copy && line_pen.width <= 1
           && (!painter_handed_out_
               || (!painter_.hasClipping() && painter_.transform().type() == QTransform::TxNone));
}

std::uint32_t QtCanvas::pixel_of(Colour colour)
{
    if (colour != pixel_colour_) {
        pixel_colour_ = colour;
        pixel_ = to_qcolor(colour).rgb();
    }
    return pixel_;
}

QPainter& QtCanvas::painter()
{
    flush();
    // Whoever takes the painter may clip or transform it.
    painter_handed_out_ = true;
    laid_out_.clear();
    return painter_;
}

void QtCanvas::flush()
{
    if (run_.empty())
        return;
    const Pen& run_pen = run_.pen();
    const std::vector<Point>& run = run_.points();
    if (draws_pixels_directly(run_pen)) {
        draw_pixel_polyline(*pixels_, run, pixel_of(run_pen.colour));
    } else if (vector_device_) {
        polyline_.clear();
        for (const Point& p : run)
            polyline_ << QPoint(p.x, p.y);
        use(run_pen);
        painter_.drawPolyline(polyline_);
    } else if (run_pen.width <= 1 && run_pen.style == PenStyle::solid) {
        draw_line_pixels_with_painter();
    } else {
        // On pixels a polyline fills its corners; separate lines leave
        // exactly the pixels of the single line_to calls.
        QList<QLine> lines;
        lines.reserve(static_cast<qsizetype>(run_.line_count()));
        for (std::size_t i = 1; i < run.size(); ++i)
            lines.emplace_back(run[i - 1].x, run[i - 1].y, run[i].x, run[i].y);
        use(run_pen);
        painter_.drawLines(lines);
    }
    run_.clear();
}

// Qt leaves out the end of a line that lies farthest right (or down), not
// the end it was drawn to; so the lines' own pixels are given to it as
// points, each where the direct lines would set it, within what the device
// shows.
void QtCanvas::draw_line_pixels_with_painter()
{
    const QRect shown = painter_.transform().inverted().mapRect(QRectF(0, 0, device_width_, device_height_))
                            .toAlignedRect()
                            .adjusted(-1, -1, 1, 1);
    const PixelBounds bounds{shown.left(), shown.top(), shown.right() + 1, shown.bottom() + 1};
    points_.clear();
    const std::vector<Point>& run = run_.points();
    for (std::size_t i = 1; i < run.size(); ++i)
        for_each_line_pixel(run[i - 1].x, run[i - 1].y, run[i].x, run[i].y, bounds,
                            [this](int x, int y) { points_.emplace_back(x, y); });
    use(run_.pen());
    QPen point_pen = painter_.pen();
    point_pen.setCapStyle(Qt::SquareCap);
    painter_.setPen(point_pen);
    painter_.drawPoints(points_.data(), static_cast<int>(points_.size()));
}

void QtCanvas::use(const Pen& drawing_pen)
{
    set_up(painter_, drawing_pen, brush);
}

bool QtCanvas::stamps_allowed() const
{
    return pixels_ && pen.mode == PenMode::copy
           && (!painter_handed_out_
               || (!painter_.hasClipping() && painter_.transform().type() == QTransform::TxNone));
}

bool QtCanvas::stamp_allowed(int width, int height) const
{
    // Qt draws boxes of no width or height in ways of its own; and under
    // pens wider than two pixels it rounds the points that fall halfway
    // between pixels by where the shape lies. Those are drawn as they come.
    return stamps_allowed() && pen.width <= 2 && width >= 2 && height >= 2;
}

bool QtCanvas::stamp_inside(QPoint origin, int width, int height) const
{
    // Shapes that the device's edge cuts are drawn as they come too.
    const std::int64_t margin = stamp_margin();
    return origin.x() - margin >= 0 && origin.y() - margin >= 0
           && origin.x() + std::int64_t{width} + margin < device_width_
           && origin.y() + std::int64_t{height} + margin < device_height_;
}

const ShapeStamps::Stamp* QtCanvas::stamp_of(Shape::Kind kind, int width, int height, const std::vector<Point>& corners,
                                             const std::function<void(QPainter&)>& paint)
{
    stamp_key_.clear();
    for (const std::int64_t value : {static_cast<std::int64_t>(kind), std::int64_t{pen.colour}, std::int64_t{pen.width},
                                     static_cast<std::int64_t>(pen.style), std::int64_t{brush.solid},
                                     std::int64_t{brush.solid ? brush.colour : 0}, std::int64_t{width},
                                     std::int64_t{height}})
        stamp_key_.push_back(value);
    for (const Point& p : corners) {
        stamp_key_.push_back(p.x);
        stamp_key_.push_back(p.y);
    }
    if (const ShapeStamps::Stamp* stamp = stamps_.find(stamp_key_))
        return stamp;
    const Pen shape_pen = pen;
    const Brush shape_brush = brush;
    return stamps_.stamp(stamp_key_, width, height, stamp_margin(), [&](QPainter& stamp_painter) {
        set_up(stamp_painter, shape_pen, shape_brush);
        paint(stamp_painter);
    });
}

void QtCanvas::lay(const ShapeStamps::Stamp& stamp, QPoint origin)
{
    const QPoint corner = origin + stamp.offset;
    if (pixels_ && stamp.copies) {
        // Each pixel covers what lies under it or leaves it be: the runs
        // are copied as they are, as the painter would lay them.
        for (const ShapeStamps::Run& run : stamp.runs)
            copy_pixels(pixels_->pixels + static_cast<std::ptrdiff_t>(corner.y() + run.y) * pixels_->stride
                            + corner.x() + run.x,
                        stamp.covering.data() + run.first, run.length);
        return;
    }
    if (painter_.compositionMode() != QPainter::CompositionMode_SourceOver)
        painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter_.drawImage(corner, stamp.image);
}

bool QtCanvas::draw_stamped(Shape::Kind kind, QPoint origin, int width, int height,
                            const std::vector<Point>& corners, const std::function<void(QPainter&)>& paint,
                            SoughtStamp& sought)
{
    if (!sought.allowed)
        sought.allowed = stamp_allowed(width, height);
    if (!*sought.allowed || !stamp_inside(origin, width, height))
        return false;
    if (!sought.looked_up) {
        sought.stamp = stamp_of(kind, width, height, corners, paint);
        sought.looked_up = true;
    }
    if (sought.stamp == nullptr)
        return false;
    lay(*sought.stamp, origin);
    return true;
}

const QFont& QtCanvas::device_font()
{
    if (!cached_qfont_ || !(cached_font_ == font)) {
        cached_font_ = font;
        cached_qfont_.emplace(QString::fromStdString(font.name));
        cached_qfont_->setPixelSize(std::max(1, points_to_pixels(font.size_points, dots_per_inch_)));
        cached_metrics_.emplace(*cached_qfont_, painter_.device());
        laid_out_.clear();
    }
    return *cached_qfont_;
}

void QtCanvas::line_to(int x, int y)
{
    const Point from = position();
    if (run_.empty() && draws_pixels_directly(pen)) {
        draw_pixel_line(*pixels_, from.x, from.y, x, y, pixel_of(pen.colour));
        set_position({x, y});
        return;
    }
    if (run_.breaks_at(pen, from))
        flush();
    run_.add(pen, from, {x, y});
    set_position({x, y});
}

void QtCanvas::polyline(const std::vector<Point>& points)
{
    // Straight into the pixels, the pen asked once for the whole line
    // rather than once a vertex.
    if (points.empty() || !run_.empty() || !draws_pixels_directly(pen)) {
        Canvas::polyline(points);
        return;
    }
    draw_pixel_polyline(*pixels_, points, pixel_of(pen.colour));
    set_position(points.back());
}

void QtCanvas::boxed_shapes(const Shape& shape, std::span<const Point> places)
{
    const bool ellipses = shape.kind == Shape::Kind::ellipse;
    const auto draw = [ellipses](QPainter& p, const QRect& box) {
        if (ellipses)
            p.drawEllipse(box);
        else
            p.drawRect(box);
    };
    // The boxes are all of one size, so is the stamp's box at the origin.
    QRect at_origin;
    const std::function<void(QPainter&)> paint = [&](QPainter& p) { draw(p, at_origin); };
    SoughtStamp sought;
    for (const Point& place : places) {
        const QRect box = stroked_box(place.x + shape.x1, place.y + shape.y1, place.x + shape.x2, place.y + shape.y2);
        at_origin = QRect(QPoint(0, 0), box.size());
        if (draw_stamped(shape.kind, box.topLeft(), box.width(), box.height(), {}, paint, sought))
            continue;
        use(pen);
        draw(painter_, box);
    }
}

void QtCanvas::polygons(const std::vector<Point>& corners, std::span<const Point> places)
{
    if (corners.empty()) {
        if (!places.empty())
            use(pen);
        return;
    }
    const auto [left, right] = std::ranges::minmax(corners, {}, &Point::x);
    const auto [top, bottom] = std::ranges::minmax(corners, {}, &Point::y);
    // The widths are checked before the corners are taken from the top
    // left: far-apart corners are drawn as they come.
    const std::int64_t width = std::int64_t{right.x} - left.x;
    const std::int64_t height = std::int64_t{bottom.y} - top.y;
    const bool small = width <= ShapeStamps::largest_side && height <= ShapeStamps::largest_side;
    std::vector<Point> relative;
    if (small)
        for (const Point& corner : corners)
            relative.push_back({corner.x - left.x, corner.y - top.y});
    const std::function<void(QPainter&)> paint = [&](QPainter& p) {
        QPolygon polygon;
        polygon.reserve(static_cast<int>(relative.size()));
        for (const Point& corner : relative)
            polygon.append(QPoint(corner.x, corner.y));
        p.drawPolygon(polygon);
    };
    SoughtStamp sought;
    QPolygon placed;
    for (const Point& place : places) {
        if (small
            && draw_stamped(Shape::Kind::polygon, QPoint(place.x + left.x, place.y + top.y), static_cast<int>(width),
                            static_cast<int>(height), relative, paint, sought))
            continue;
        use(pen);
        placed.clear();
        placed.reserve(static_cast<int>(corners.size()));
        for (const Point& corner : corners)
            placed.append(QPoint(place.x + corner.x, place.y + corner.y));
        painter_.drawPolygon(placed);
    }
}

void QtCanvas::shapes(const Shape& shape, std::span<const Point> places)
{
    flush();
    if (shape.kind == Shape::Kind::polygon)
        polygons(shape.corners, places);
    else
        boxed_shapes(shape, places);
}

void QtCanvas::rectangle(int x1, int y1, int x2, int y2)
{
    flush();
    boxed_shapes(Shape{Shape::Kind::rectangle, x1, y1, x2, y2, {}}, {&origin_place, 1});
}

void QtCanvas::ellipse(int x1, int y1, int x2, int y2)
{
    flush();
    boxed_shapes(Shape{Shape::Kind::ellipse, x1, y1, x2, y2, {}}, {&origin_place, 1});
}

void QtCanvas::polygon(const std::vector<Point>& points)
{
    flush();
    polygons(points, {&origin_place, 1});
}

void QtCanvas::fill_path(const std::vector<std::vector<Point>>& rings)
{
    flush();
    if (!brush.solid)
        return;
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    for (const std::vector<Point>& ring : rings) {
        QPolygon corners;
        corners.reserve(static_cast<int>(ring.size()));
        for (const Point& p : ring)
            corners.append(QPoint(p.x, p.y));
        path.addPolygon(QPolygonF(corners));
        path.closeSubpath();
    }
    painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter_.fillPath(path, QBrush(to_qcolor(brush.colour)));
}

void QtCanvas::fill_rect(int x1, int y1, int x2, int y2)
{
    flush();
    if (brush.solid) {
        painter_.fillRect(exclusive_box(x1, y1, x2, y2), to_qcolor(brush.colour));
    }
}

void QtCanvas::text_out(int x, int y, const std::string& text)
{
    flush();
    const QFont& f = device_font();
    const LaidOutText& laid_out = lay_out(text);
    if (brush.solid)
        painter_.fillRect(QRect(x, y, laid_out.width, cached_metrics_->height()), to_qcolor(brush.colour));
    if (painter_.font() != f)
        painter_.setFont(f);
    const QColor ink = to_qcolor(font.colour);
    if (painter_.pen().color() != ink || painter_.pen().style() != Qt::SolidLine)
        painter_.setPen(ink);
    if (painter_.compositionMode() != QPainter::CompositionMode_SourceOver)
        painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter_.drawStaticText(x, y, laid_out.text);
    set_position({x + laid_out.width, y});
}

// Labels repeat (each is written on both sides), so their layout is kept
// for as long as the canvas and its font are.
const QtCanvas::LaidOutText& QtCanvas::lay_out(const std::string& text)
{
    auto found = laid_out_.find(text);
    if (found == laid_out_.end()) {
        const QString qtext = QString::fromStdString(text);
        QStaticText prepared(qtext);
        prepared.setTextFormat(Qt::PlainText);
        prepared.prepare(painter_.transform(), *cached_qfont_);
        found = laid_out_.emplace(text, LaidOutText{prepared, cached_metrics_->horizontalAdvance(qtext)}).first;
    }
    return found->second;
}

}  // namespace morvo
