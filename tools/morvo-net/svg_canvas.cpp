/*
 * Turns drawing calls into SVG elements, appended as text to body_ in the order they are painted.
 * Lines are held back in run_ while they can be joined. The other drawing calls, and move_to(),
 * flush that run first, so that later shapes lie over earlier lines. Pen, brush, font and position
 * are the state kept by Canvas, read at the moment an element is written. document() flushes the
 * last run and wraps body_ in the sheet.
 */
#include "svg_canvas.h"

#include "qt_canvas.h"
#include "qt_colours.h"
#include "qt_fonts.h"

#include <QFontInfo>

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cmath>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

namespace morvo {
namespace {

// Numbers in the C locale's form whatever the process's locale: reals as
// printf's "%.10g" writes them there, whole numbers in full.
std::string number(double value)
{
    char text[32];
    // Ten significant digits with sign, point and exponent take fewer than 20 characters, so the
    // buffer has room to spare.
    const auto [end, error] = std::to_chars(std::begin(text), std::end(text), value, std::chars_format::general, 10);
    return error == std::errc{} ? std::string(text, end) : "0";
}

std::string number(int value)
{
    char text[16];
    const auto [end, error] = std::to_chars(std::begin(text), std::end(text), value);
    return error == std::errc{} ? std::string(text, end) : "0";
}

std::string hex(Colour colour)
{
    constexpr const char* digits = "0123456789abcdef";
    const Colour c = resolve_colour(colour);
    std::string text = "#";
    // Each channel gives its high four bits, then its low four: 0x2f becomes "2f".
    for (const std::uint8_t channel : {red_of(c), green_of(c), blue_of(c)}) {
        text += digits[channel >> 4];
        text += digits[channel & 0xf];
    }
    return text;
}

// The quotation mark is escaped too, because the result also goes inside double-quoted attributes.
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
    // "Sans" overrules the other two words, so a name such as "Sans Serif" gives sans-serif
    // although it contains "Serif".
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
    // A pen of width 0 still draws a line one unit wide.
    return " stroke=\"" + hex(pen.colour) + "\" stroke-width=\"" + number(std::max(pen.width, 1)) + "\"";
}

std::string SvgCanvas::on_device_units() const
{
    // The width is raised to 1 as in stroke(), so both agree: widths 0, 1 and 3 are shifted, width
    // 2 is not.
    if (pen.style != PenStyle::clear && std::max(pen.width, 1) % 2 == 1)
        return " transform=\"translate(.5 .5)\"";
    return {};
}

void SvgCanvas::flush()
{
    if (run_.empty())
        return;
    std::string points;
    for (const Point& p : run_.points())
        points += (points.empty() ? "" : " ") + number(p.x) + ',' + number(p.y);
    // stroke() and on_device_units() read the current pen, which may have changed since the run
    // was drawn. The run's own pen takes its place while the element is written, and is then
    // swapped back.
    const Pen drawing_pen = pen;
    pen = run_.pen();
    body_ += "<polyline" + on_device_units() + " fill=\"none\"" + stroke() + " points=\"" + points + "\"/>\n";
    pen = drawing_pen;
    run_.clear();
}

void SvgCanvas::move_to(int x, int y)
{
    flush();
    Canvas::move_to(x, y);
}

void SvgCanvas::line_to(int x, int y)
{
    // A run that cannot go on with this pen from this position is written out before the new
    // segment starts another. The position moves only afterwards, as it is the segment's starting
    // point.
    if (run_.breaks_at(pen, position()))
        flush();
    run_.add(pen, position(), {x, y});
    set_position({x, y});
}

void SvgCanvas::rectangle(int x1, int y1, int x2, int y2)
{
    flush();
    // The corners may come in any order. The size is one less than their distance, to leave room
    // for the outline: from 10 to 20 with a pen of width 1, the shifted rectangle runs from 10.5
    // to 19.5 and its stroke covers 10 to 20 exactly. Equal coordinates give 0, not a negative
    // size.
    body_ += "<rect" + on_device_units() + " x=\"" + number(std::min(x1, x2)) + "\" y=\"" + number(std::min(y1, y2))
             + "\" width=\"" + number(std::max(std::abs(x2 - x1) - 1, 0)) + "\" height=\""
             + number(std::max(std::abs(y2 - y1) - 1, 0)) + "\" fill=\""
             + (brush.solid ? hex(brush.colour) : "none") + "\"" + stroke() + "/>\n";
}

void SvgCanvas::ellipse(int x1, int y1, int x2, int y2)
{
    flush();
    // The same reduced box as in rectangle(), halved: from 10 to 20 the radius is 4.5 and the
    // centre 14.5, which the half-unit shift of an odd pen moves to 15.
    const double rx = std::max(std::abs(x2 - x1) - 1, 0) / 2.0;
    const double ry = std::max(std::abs(y2 - y1) - 1, 0) / 2.0;
    body_ += "<ellipse" + on_device_units() + " cx=\"" + number(std::min(x1, x2) + rx) + "\" cy=\"" + number(std::min(y1, y2) + ry)
             + "\" rx=\"" + number(rx) + "\" ry=\"" + number(ry) + "\" fill=\""
             + (brush.solid ? hex(brush.colour) : "none") + "\"" + stroke() + "/>\n";
}

void SvgCanvas::polygon(const std::vector<Point>& points)
{
    flush();
    std::string corners;
    for (const Point& p : points) {
        if (!corners.empty())
            corners += ' ';
        corners += number(p.x) + ',' + number(p.y);
    }
    body_ += "<polygon" + on_device_units() + " fill=\"" + (brush.solid ? hex(brush.colour) : "none") + "\"" + stroke()
             + " points=\"" + corners + "\"/>\n";
}

void SvgCanvas::fill_path(const std::vector<std::vector<Point>>& rings)
{
    flush();
    // There is no outline here, so without a solid brush nothing would show.
    if (!brush.solid)
        return;
    std::string path;
    // All rings go into one path, so that the fill rule weighs them together and a ring running
    // the opposite way inside another cuts a hole. A ring of (0,0), (4,0), (4,3) becomes "M0,0
    // L4,0 L4,3 Z"; an empty ring adds nothing.
    for (const std::vector<Point>& ring : rings) {
        for (std::size_t i = 0; i < ring.size(); ++i) {
            if (!path.empty())
                path += ' ';
            path += i == 0 ? 'M' : 'L';
            path += number(ring[i].x);
            path += ',';
            path += number(ring[i].y);
        }
        if (!ring.empty())
            path += " Z";
    }
    body_ += "<path fill=\"" + hex(brush.colour) + "\" fill-rule=\"nonzero\" stroke=\"none\" d=\"" + path + "\"/>\n";
}

void SvgCanvas::fill_rect(int x1, int y1, int x2, int y2)
{
    flush();
    if (!brush.solid)
        return;
    // Without a stroke the full distance is used, and no half-unit shift: from 10 to 20 is 10
    // units wide.
    body_ += "<rect x=\"" + number(std::min(x1, x2)) + "\" y=\"" + number(std::min(y1, y2))
             + "\" width=\"" + number(std::abs(x2 - x1)) + "\" height=\"" + number(std::abs(y2 - y1))
             + "\" fill=\"" + hex(brush.colour) + "\" stroke=\"none\"/>\n";
}

void SvgCanvas::text_out(int x, int y, const std::string& text)
{
    flush();
    // Qt accepts only pixel sizes above zero, hence the lower limit of 1.
    const int pixels = std::max(1, points_to_pixels(font.size_points, static_cast<int>(std::lround(dots_per_inch_))));
    // The font and its metrics are kept between calls and rebuilt only when the name or pixel size
    // changes.
    if (!metrics_ || qfont_.family() != QString::fromStdString(font.name) || qfont_.pixelSize() != pixels) {
        qfont_ = QFont(QString::fromStdString(font.name));
        qfont_.setPixelSize(pixels);
        metrics_.emplace(qfont_);
    }
    const int width = metrics_->horizontalAdvance(QString::fromStdString(text));
    if (brush.solid)
        body_ += "<rect x=\"" + number(x) + "\" y=\"" + number(y) + "\" width=\""
                 + number(width) + "\" height=\"" + number(metrics_->height()) + "\" fill=\""
                 + hex(brush.colour) + "\"/>\n";
    // Names the family Qt really matched, the one the width was measured with, so that text and
    // box agree where that face is present.
    const std::string family = QFontInfo(qfont_).family().toStdString();
    // SVG places text by its baseline, while y is the top of the box, so the ascent is added.
    body_ += "<text x=\"" + number(x) + "\" y=\"" + number(y + metrics_->ascent())
             + "\" font-family=\"" + escaped(family) + ", " + generic_family(font.name) + "\" font-size=\"" + number(pixels) + "\" fill=\""
             + hex(font.colour) + "\">" + escaped(text) + "</text>\n";
    // The position ends at the right edge of the text, at the same top.
    set_position({x + width, y});
}

std::string SvgCanvas::document(const Sheet& sheet, const std::string& physical_width,
                                const std::string& physical_height, const std::string& title)
{
    // Lines still waiting in run_ would otherwise be missing from the document.
    flush();
    // The group that moves the drawing to its origin is opened and closed under this one
    // condition, which keeps the tags paired. The white background stays outside it and covers the
    // whole sheet.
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
