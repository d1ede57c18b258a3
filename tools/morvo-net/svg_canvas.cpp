#include "svg_canvas.h"

#include "qt_canvas.h"
#include "qt_colours.h"
#include "qt_fonts.h"

#include <QFontInfo>

#include <cmath>
#include <cstdio>

namespace morvo {
namespace {

std::string hex(Colour colour)
{
    const Colour c = resolve_colour(colour);
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", red_of(c), green_of(c), blue_of(c));
    return text;
}

std::string number(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.10g", value);
    return text;
}

std::string escaped(const std::string& text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

// The generic family that stands in when the named face is missing.
const char* generic_family(const std::string& name)
{
    const bool serif = (name.find("Times") != std::string::npos || name.find("Serif") != std::string::npos)
                       && name.find("Sans") == std::string::npos;
    return serif ? "serif" : "sans-serif";
}

}  // namespace

SvgCanvas::SvgCanvas(double dots_per_inch) : dots_per_inch_(dots_per_inch) {}

std::string SvgCanvas::stroke() const
{
    if (pen.style == PenStyle::clear)
        return " stroke=\"none\"";
    return " stroke=\"" + hex(pen.colour) + "\" stroke-width=\"" + std::to_string(std::max(pen.width, 1)) + "\"";
}

std::string SvgCanvas::on_device_units() const
{
    if (pen.style != PenStyle::clear && std::max(pen.width, 1) % 2 == 1)
        return " transform=\"translate(.5 .5)\"";
    return {};
}

void SvgCanvas::flush()
{
    if (pending_points_.empty())
        return;
    const Pen drawing_pen = pen;
    pen = pending_pen_;
    body_ += "<polyline" + on_device_units() + " fill=\"none\"" + stroke() + " points=\"" + pending_points_ + "\"/>\n";
    pen = drawing_pen;
    pending_points_.clear();
}

void SvgCanvas::move_to(int x, int y)
{
    flush();
    Canvas::move_to(x, y);
}

void SvgCanvas::line_to(int x, int y)
{
    if (!pending_points_.empty() && !(pen == pending_pen_))
        flush();
    if (pending_points_.empty()) {
        pending_pen_ = pen;
        pending_points_ = std::to_string(position().x) + ',' + std::to_string(position().y);
    }
    pending_points_ += ' ' + std::to_string(x) + ',' + std::to_string(y);
    set_position({x, y});
}

void SvgCanvas::rectangle(int x1, int y1, int x2, int y2)
{
    flush();
    body_ += "<rect" + on_device_units() + " x=\"" + std::to_string(std::min(x1, x2)) + "\" y=\"" + std::to_string(std::min(y1, y2))
             + "\" width=\"" + std::to_string(std::max(std::abs(x2 - x1) - 1, 0)) + "\" height=\""
             + std::to_string(std::max(std::abs(y2 - y1) - 1, 0)) + "\" fill=\""
             + (brush.solid ? hex(brush.colour) : "none") + "\"" + stroke() + "/>\n";
}

void SvgCanvas::ellipse(int x1, int y1, int x2, int y2)
{
    flush();
    const double rx = std::max(std::abs(x2 - x1) - 1, 0) / 2.0;
    const double ry = std::max(std::abs(y2 - y1) - 1, 0) / 2.0;
    body_ += "<ellipse" + on_device_units() + " cx=\"" + number(std::min(x1, x2) + rx) + "\" cy=\"" + number(std::min(y1, y2) + ry)
             + "\" rx=\"" + number(rx) + "\" ry=\"" + number(ry) + "\" fill=\""
             + (brush.solid ? hex(brush.colour) : "none") + "\"" + stroke() + "/>\n";
}

void SvgCanvas::fill_rect(int x1, int y1, int x2, int y2)
{
    flush();
    if (!brush.solid)
        return;
    body_ += "<rect x=\"" + std::to_string(std::min(x1, x2)) + "\" y=\"" + std::to_string(std::min(y1, y2))
             + "\" width=\"" + std::to_string(std::abs(x2 - x1)) + "\" height=\"" + std::to_string(std::abs(y2 - y1))
             + "\" fill=\"" + hex(brush.colour) + "\" stroke=\"none\"/>\n";
}

void SvgCanvas::text_out(int x, int y, const std::string& text)
{
    flush();
    const int pixels = std::max(1, points_to_pixels(font.size_points, static_cast<int>(std::lround(dots_per_inch_))));
    if (!metrics_ || qfont_.family() != QString::fromStdString(font.name) || qfont_.pixelSize() != pixels) {
        qfont_ = QFont(QString::fromStdString(font.name));
        qfont_.setPixelSize(pixels);
        metrics_.emplace(qfont_);
    }
    const int width = metrics_->horizontalAdvance(QString::fromStdString(text));
    if (brush.solid)
        body_ += "<rect x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\" width=\""
                 + std::to_string(width) + "\" height=\"" + std::to_string(metrics_->height()) + "\" fill=\""
                 + hex(brush.colour) + "\"/>\n";
    const std::string family = QFontInfo(qfont_).family().toStdString();
    body_ += "<text x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y + metrics_->ascent())
             + "\" font-family=\"" + escaped(family) + ", " + generic_family(font.name) + "\" font-size=\"" + std::to_string(pixels) + "\" fill=\""
             + hex(font.colour) + "\">" + escaped(text) + "</text>\n";
    set_position({x + width, y});
}

std::string SvgCanvas::document(const Sheet& sheet, const std::string& physical_width,
                                const std::string& physical_height, const std::string& title)
{
    flush();
    const bool shifted = sheet.origin_x != 0 || sheet.origin_y != 0;
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\""
           + physical_width + "\" height=\"" + physical_height + "\" viewBox=\"0 0 " + number(sheet.width) + ' '
           + number(sheet.height) + "\">\n<title>" + escaped(title) + "</title>\n"
           + "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n"
           + (shifted ? "<g transform=\"translate(" + number(sheet.origin_x) + ' ' + number(sheet.origin_y) + ")\">\n" : "")
           + body_ + (shifted ? "</g>\n" : "") + "</svg>\n";
}

}  // namespace morvo
