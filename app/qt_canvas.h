#pragma once

#include "canvas.h"

#include <QColor>
#include <QFont>
#include <QPainter>

class QPaintDevice;

namespace morvo {

// The resolution at which the window and its picture are laid out.
inline constexpr int screen_dots_per_inch = 96;

// The drawing surface on any Qt paint device (a bitmap or a printed page),
// painting for as long as it lives. Font sizes in points are turned into
// device units with dots_per_inch, the vertical resolution of the device.
class QtCanvas : public Canvas {
public:
    QtCanvas(QPaintDevice& device, int dots_per_inch);

    void line_to(int x, int y) override;
    void rectangle(int x1, int y1, int x2, int y2) override;
    void ellipse(int x1, int y1, int x2, int y2) override;
    void fill_rect(int x1, int y1, int x2, int y2) override;
    void text_out(int x, int y, const std::string& text) override;

    QPainter& painter() { return painter_; }

private:
    void use_pen_and_brush();
    QFont device_font() const;

    QPainter painter_;
    int dots_per_inch_;
};

// The platform colour a colour value stands for, system colours resolved
// to their current value.
QColor to_qcolor(Colour colour);
Colour resolve_colour(Colour colour);

// Points to device units at a resolution, rounded to the nearest unit.
int points_to_pixels(int points, int dots_per_inch);

// Maps the font names the program uses to faces installed here.
void install_font_substitutes();

}  // namespace morvo
