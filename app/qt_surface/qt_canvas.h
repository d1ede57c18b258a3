#pragma once

#include "canvas.h"
#include "line_run.h"
#include "pixel_lines.h"
#include "shape_stamps.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QRect>
#include <QStaticText>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

class QPaintDevice;

namespace morvo {

// The drawing surface on any Qt paint device (a bitmap or a printed page),
// painting for as long as it lives. Font sizes in points are turned into
// device units with dots_per_inch, the vertical resolution of the device.
class QtCanvas : public Canvas {
public:
    QtCanvas(QPaintDevice& device, int dots_per_inch);
    // On a bitmap, one-pixel solid lines are set straight into its pixels.
    QtCanvas(QImage& image, int dots_per_inch);
    ~QtCanvas() override;
    QtCanvas(const QtCanvas&) = delete;
    QtCanvas& operator=(const QtCanvas&) = delete;

    void line_to(int x, int y) override;
    void polyline(const std::vector<Point>& points) override;
    void rectangle(int x1, int y1, int x2, int y2) override;
    void ellipse(int x1, int y1, int x2, int y2) override;
    void shapes(const Shape& shape, std::span<const Point> places) override;
    void fill_rect(int x1, int y1, int x2, int y2) override;
    void text_out(int x, int y, const std::string& text) override;
    void polygon(const std::vector<Point>& points) override;
    void fill_path(const std::vector<std::vector<Point>>& rings) override;

    // The painter, with every line drawn so far on the device.
    QPainter& painter();

    // Draws the lines still held back: on a vector device a run of line_to
    // becomes one polyline; on pixels each line is drawn on its own, so the
    // pixels are those of the single line_to calls.
    void flush();

private:
    // Sets the painter up to draw with the pen and the canvas brush.
    void use(const Pen& drawing_pen);
    const QFont& device_font();
    struct LaidOutText {
        QStaticText text;
        int width;
    };
    const LaidOutText& lay_out(const std::string& text);
    bool draws_pixels_directly(const Pen& line_pen) const;
    std::uint32_t pixel_of(Colour colour);
    void draw_line_pixels_with_painter();
    bool stamps_allowed() const;
    // How far around its box a shape may reach: its pen's width and more.
    int stamp_margin() const { return std::max(pen.width, 1) + 2; }
    // Whether a shape whose box is of that size may be copied from a stamp,
    // and whether one whose box has its top left at origin may be there.
    bool stamp_allowed(int width, int height) const;
    bool stamp_inside(QPoint origin, int width, int height) const;
    // The stamp of the shape with the canvas's pen and brush (painted at
    // its origin by `paint` the first time, `corners` relative to it);
    // null when there can be none.
    const ShapeStamps::Stamp* stamp_of(Shape::Kind kind, int width, int height, const std::vector<Point>& corners,
                                       const std::function<void(QPainter&)>& paint);
    // Copies the stamp with its shape's origin at origin.
    void lay(const ShapeStamps::Stamp& stamp, QPoint origin);
    // The stamp of shapes alike drawn at many places, looked up where the
    // first of them is stamped.
    struct SoughtStamp {
        std::optional<bool> allowed;
        bool looked_up = false;
        const ShapeStamps::Stamp* stamp = nullptr;
    };
    // Draws a small shape on the bitmap from its stamp (the shape painted at
    // its origin by `paint`, `corners` relative to it); false when the shape
    // must be drawn as it comes.
    bool draw_stamped(Shape::Kind kind, QPoint origin, int width, int height, const std::vector<Point>& corners,
                      const std::function<void(QPainter&)>& paint, SoughtStamp& sought);
    // Rectangles or ellipses in their boxes, and polygons, at the places,
    // each stamped where it can be.
    void boxed_shapes(const Shape& shape, std::span<const Point> places);
    void polygons(const std::vector<Point>& corners, std::span<const Point> places);

    QPainter painter_;
    int dots_per_inch_;
    LineRun run_;
    QPolygon polyline_;  // the run as Qt takes it, its storage kept
    bool vector_device_ = false;
    int device_width_ = 0;
    int device_height_ = 0;
    std::vector<QPoint> points_;
    std::optional<PixelBuffer> pixels_;
    Colour pixel_colour_ = 0xFFFFFFFF;  // no colour value: nothing cached yet
    std::uint32_t pixel_ = 0;
    // The device font of the canvas font last used, with its metrics.
    Font cached_font_;
    std::optional<QFont> cached_qfont_;
    std::optional<QFontMetrics> cached_metrics_;
    std::unordered_map<std::string, LaidOutText> laid_out_;
    bool painter_handed_out_ = false;
    ShapeStamps stamps_;
    std::vector<std::int64_t> stamp_key_;  // of the shape drawn last, its storage kept
};

}  // namespace morvo
