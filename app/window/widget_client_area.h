#pragma once

#include "gradient_painter.h"
#include "qt_canvas.h"
#include "qt_colours.h"
#include "renderings.h"

#include <QPaintDevice>

namespace morvo {

// A window (or any paint device) as the gradient painter sees it, for the
// length of one paint.
class WidgetClientArea : public ClientArea {
public:
    explicit WidgetClientArea(QPaintDevice& device) : device_(device), canvas_(device, screen_dots_per_inch) {}
    int client_width() const override { return device_.width(); }
    int client_height() const override { return device_.height(); }
    Canvas& canvas() override { return canvas_; }
    Colour colour_to_rgb(Colour colour) const override { return resolve_colour(colour); }

private:
    QPaintDevice& device_;
    QtCanvas canvas_;
};

}  // namespace morvo
