#pragma once

#include "canvas.h"
#include "line_run.h"

#include <QFont>
#include <QFontMetrics>

#include <optional>
#include <string>
#include <vector>

namespace morvo {

// A canvas that writes SVG elements in device units: runs of lines become
// polylines, text sits on a box of the brush colour as on the other
// surfaces. Font points become units at dots_per_inch.
class SvgCanvas : public Canvas {
public:
    explicit SvgCanvas(double dots_per_inch);

    void move_to(int x, int y) override;
    void line_to(int x, int y) override;
    void rectangle(int x1, int y1, int x2, int y2) override;
    void ellipse(int x1, int y1, int x2, int y2) override;
    void fill_rect(int x1, int y1, int x2, int y2) override;
    void text_out(int x, int y, const std::string& text) override;
    void polygon(const std::vector<Point>& points) override;
    // One <path> of the rings, filled by the non-zero rule.
    void fill_path(const std::vector<std::vector<Point>>& rings) override;

    // The sheet in device units: its size, and where the drawing's origin
    // lies on it.
    struct Sheet {
        double width;
        double height;
        double origin_x;
        double origin_y;
    };

    // The whole document: the sheet, shown as physical_width x
    // physical_height (with units, such as "297mm"), with its title.
    std::string document(const Sheet& sheet, const std::string& physical_width, const std::string& physical_height,
                         const std::string& title);

private:
    void flush();
    std::string stroke() const;
    // Lines of an odd width sit on half units, so that they cover whole
    // device units: the attribute that shifts them there, or nothing.
    std::string on_device_units() const;

    double dots_per_inch_;
    std::string body_;
    LineRun run_;
    std::optional<QFontMetrics> metrics_;
    QFont qfont_;
};

}  // namespace morvo
