#pragma once

#include "canvas.h"
#include "batching_canvas.h"
#include "part_sink.h"

#include <QFont>
#include <QFontMetrics>

#include <cstddef>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace morvo {

// A canvas that writes SVG elements in device units: runs of lines become
// paths, text sits on a box of the brush colour as on the other
// surfaces. Font points become units at dots_per_inch. Ellipses, rectangles
// and polygons are defined once for each shape, size and style, and placed
// with <use>, so that a hundred thousand symbols stay a small file.
class SvgCanvas : public BatchingCanvas {
public:
    // The sheet in device units: its size, and where the drawing's origin
    // lies on it.
    struct Sheet {
        double width;
        double height;
        double origin_x;
        double origin_y;
    };

    // A document of the sheet, shown as physical_width x physical_height
    // (with units, such as "297mm"), with its title. With a sink, the
    // document's parts go there as they are made, all but the last.
    SvgCanvas(double dots_per_inch, const Sheet& sheet, const std::string& physical_width,
              const std::string& physical_height, const std::string& title, PartSink sink = {});

    void rectangle(int x1, int y1, int x2, int y2) override;
    void ellipse(int x1, int y1, int x2, int y2) override;
    void fill_rect(int x1, int y1, int x2, int y2) override;
    void text_out(int x, int y, const std::string& text) override;
    void polygon(const std::vector<Point>& points) override;
    // One <path> of the rings, filled by the non-zero rule.
    void fill_path(const std::vector<std::vector<Point>>& rings) override;

    // The whole document in parts, one after another, once everything is
    // drawn (what the sink has not taken); the canvas is spent.
    std::vector<std::string> finish();

private:
    void flush() override;
    // Hands what is written so far to the sink, or moves it into a part of
    // the document of its own, once it is large: the document is never
    // copied whole as it grows.
    void spill();
    static constexpr std::size_t spill_at = 1 << 20;
    // The stroke and fill attributes of the pen (as `stroking`) and brush.
    void put_stroke(std::string& out, const Pen& stroking) const;
    void put_fill(std::string& out) const;
    // Draws the element `shape_` (a tag and its attributes, placed with its
    // corner at the origin) with that corner at (x, y).
    void place_shape(int x, int y);
    // Places the shape placed last again, with its corner at (x, y).
    void place_last_shape(int x, int y);

    // What an ellipse's element is made of: one placed again and again (the
    // symbols of thousands of measurements) is made once.
    struct EllipseKey {
        int width;
        int height;
        Pen pen;
        Brush brush;
        friend bool operator==(const EllipseKey&, const EllipseKey&) = default;
    };

    double dots_per_inch_;
    bool shifted_;
    PartSink sink_;
    std::vector<std::string> parts_;
    std::string body_;
    std::string shape_;
    std::unordered_map<std::string, std::string> shape_ids_;
    std::string last_shape_;
    std::string last_id_;
    std::optional<EllipseKey> last_ellipse_;  // when the shape placed last is that ellipse
    std::vector<char> steps_;  // a run's steps as text, its storage kept
    std::optional<QFontMetrics> metrics_;
    QFont qfont_;
};

}  // namespace morvo
