/*
 * Turns drawing calls into SVG text gathered in body_, one complete element after another, with
 * lines held back in run_ until flush writes them as a path. Each drawing method flushes first,
 * since SVG paints in document order and a pending line would otherwise land above what was drawn
 * after it. Rectangles, ellipses and polygons are described in shape_ without their position, and
 * that text is the key by which place_shape finds or defines the element to reuse. spill passes
 * body_ on once it is large; finish closes the document and so comes last.
 */
#include "svg_canvas.h"

#include "qt_canvas.h"
#include "qt_colours.h"
#include "arithmetic.h"
#include "printable_text.h"
#include "whole_number_text.h"

#include <QFontInfo>

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cmath>
#include <iterator>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace morvo {
namespace {

// Numbers in the C locale's form whatever the process's locale: reals as
// printf's "%.10g" writes them there, whole numbers in full.
void put_real(std::string& out, double value)
{
    char text[32];
    const auto [end, error] = std::to_chars(std::begin(text), std::end(text), value, std::chars_format::general, 10);
    if (error == std::errc{})
        out.append(text, static_cast<std::size_t>(end - text));
    else
        out += '0';
}

// Half of a whole number, exactly: "3" or "3.5".
void put_half(std::string& out, int twice)
{
    // Meant for numbers of zero or more, as the clamped sizes are: 7 gives 3 and a remainder, so
    // "3.5". For -1 the quotient is 0 and the sign would be lost.
    put_int(out, twice / 2);
    if (twice % 2 != 0)
        out += ".5";
}

std::string number(double value)
{
    std::string text;
    put_real(text, value);
    return text;
}

std::string number(int value)
{
    std::string text;
    put_int(text, value);
    return text;
}

void put_hex(std::string& out, Colour colour)
{
    constexpr const char* digits = "0123456789abcdef";
    const Colour c = resolve_colour(colour);
    out += '#';
    for (const std::uint8_t channel : {red_of(c), green_of(c), blue_of(c)}) {
        out += digits[channel >> 4];
        out += digits[channel & 0xf];
    }
}

std::string hex(Colour colour)
{
    std::string text;
    put_hex(text, colour);
    return text;
}

// Lines of an odd width sit on half units, so that they cover whole device
// units: the attribute that shifts them there, or nothing.
void put_on_device_units(std::string& out, const Pen& pen)
{
    // Width 0 counts as 1, as in put_stroke. A stroke 1 wide centred on 3 covers 2.5 to 3.5;
    // shifted by a half it covers 3 to 4.
    if (pen.style != PenStyle::clear && std::max(pen.width, 1) % 2 == 1)
        out += " transform=\"translate(.5 .5)\"";
}

std::string escaped(const std::string& text)
{
    std::string out;
    for (char c : printable_text(text)) {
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
    // "Sans" outweighs the rest: "Sans Serif" contains "Serif" and still gives sans-serif.
    const bool serif = (name.find("Times") != std::string::npos || name.find("Serif") != std::string::npos)
                       && name.find("Sans") == std::string::npos;
    return serif ? "serif" : "sans-serif";
}

}  // namespace

SvgCanvas::SvgCanvas(double dots_per_inch, const Sheet& sheet, const std::string& physical_width,
                     const std::string& physical_height, const std::string& title, PartSink sink)
    : dots_per_inch_(dots_per_inch), shifted_(sheet.origin_x != 0 || sheet.origin_y != 0), sink_(std::move(sink))
{
    // An eighth above the limit, since spill looks at the size only after an element is complete,
    // when body_ may have passed it.
    body_.reserve(spill_at + spill_at / 8);
    body_ += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\""
            + physical_width + "\" height=\"" + physical_height + "\" viewBox=\"0 0 " + number(sheet.width) + ' '
            + number(sheet.height) + "\">\n<title>" + escaped(title) + "</title>\n"
            + "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
    // The group stays open around all that is drawn; finish ends it under the same condition.
    if (shifted_)
        body_ += "<g transform=\"translate(" + number(sheet.origin_x) + ' ' + number(sheet.origin_y) + ")\">\n";
}

void SvgCanvas::spill()
{
    // Called only between complete elements, so a part never ends inside one.
    if (body_.size() < spill_at)
        return;
    if (sink_) {
        sink_(body_);
        body_.clear();
        return;
    }
    // A copy leaves body_ its reserved storage for the next part.
    parts_.push_back(body_);
    body_.clear();
}

void SvgCanvas::put_stroke(std::string& out, const Pen& stroking) const
{
    if (stroking.style == PenStyle::clear) {
        out += " stroke=\"none\"";
        return;
    }
    out += " stroke=\"";
    put_hex(out, stroking.colour);
    out += "\" stroke-width=\"";
    put_int(out, std::max(stroking.width, 1));
    out += '"';
}

void SvgCanvas::put_fill(std::string& out) const
{
    out += " fill=\"";
    if (brush.solid)
        put_hex(out, brush.colour);
    else
        out += "none";
    out += '"';
}

void SvgCanvas::place_shape(int x, int y)
{
    // The same text as last time needs no lookup. Any other text makes last_ellipse_ stale, so it
    // is dropped.
    if (shape_ != last_shape_) {
        last_ellipse_.reset();
        std::string id = "s";
        id += std::to_string(shape_ids_.size() + 1);
        // The id offered counts only when the text is new: with two shapes known it is "s3", while
        // a known shape keeps its first id. Ids hold for the whole document, so shape_ids_ must
        // outlive every spill.
        const auto [at, added] = shape_ids_.try_emplace(shape_, std::move(id));
        if (added) {
            // The id goes in after the tag: "rect x=..." becomes "rect id=... x=...". This relies
            // on a space after the tag in shape_; without one the second append would throw.
            const std::size_t tag_end = shape_.find(' ');
            body_ += "<defs><";
            body_.append(shape_, 0, tag_end);
            body_ += " id=\"";
            body_ += at->second;
            body_ += '"';
            body_.append(shape_, tag_end);
            body_ += "/></defs>\n";
        }
        last_shape_ = shape_;
        last_id_ = at->second;
    }
    place_last_shape(x, y);
}

// x and y only move the definition, so a half-unit shift in its own transform still applies.
// last_id_ must have been set by place_shape.
void SvgCanvas::place_last_shape(int x, int y)
{
    body_ += "<use xlink:href=\"#";
    body_ += last_id_;
    body_ += "\" x=\"";
    put_int(body_, x);
    body_ += "\" y=\"";
    put_int(body_, y);
    body_ += "\"/>\n";
    spill();
}

namespace {

// A step from one vertex to the next, at most twelve characters: mostly a
// digit or two, written as they are, and to_chars for the rest.
char* put_step(char* at, std::int64_t step)
{
    if (step < 0) {
        *at++ = '-';
        step = -step;
    }
    if (step < 10) {
        *at++ = static_cast<char>('0' + step);
        return at;
    }
    if (step < 100) {
        *at++ = static_cast<char>('0' + step / 10);
        *at++ = static_cast<char>('0' + step % 10);
        return at;
    }
    return std::to_chars(at, at + 11, step).ptr;
}

}  // namespace

void SvgCanvas::flush()
{
    if (run_.empty())
        return;
    // The first point, then each step from the last: the numbers are short,
    // and a minus sign needs no space before it.
    body_ += "<path";
    // The pen is the run's, not the canvas's current one, which the caller may already have set
    // for the next shape.
    put_on_device_units(body_, run_.pen());
    body_ += " fill=\"none\"";
    put_stroke(body_, run_.pen());
    body_ += " d=\"M";
    const std::vector<Point>& points = run_.points();
    put_int(body_, points.front().x);
    body_ += ',';
    put_int(body_, points.front().y);
    body_ += 'l';
    // The steps are written in one piece: each takes at most two numbers of
    // twelve characters and a separator before each.
    steps_.resize(points.size() * 26);
    char* at = steps_.data();
    for (std::size_t i = 1; i < points.size(); ++i) {
        const std::int64_t dx = std::int64_t{points[i].x} - points[i - 1].x;
        const std::int64_t dy = std::int64_t{points[i].y} - points[i - 1].y;
        // No separator follows the "l", and a negative step brings its own. Points (10,10),
        // (15,10), (12,14) become "M10,10l5,0-3,4".
        if (i > 1 && dx >= 0)
            *at++ = ' ';
        at = put_step(at, dx);
        if (dy >= 0)
            *at++ = ',';
        at = put_step(at, dy);
    }
    body_.append(steps_.data(), static_cast<std::size_t>(at - steps_.data()));
    body_ += "\"/>\n";
    run_.clear();
    spill();
}

void SvgCanvas::rectangle(int x1, int y1, int x2, int y2)
{
    flush();
    shape_ = "rect";
    put_on_device_units(shape_, pen);
    shape_ += " x=\"0\" y=\"0\" width=\"";
    // One less than the extent, to leave room for the stroke: x from 10 to 20 gives width 9, and a
    // pen 1 wide, shifted by a half, then covers exactly 10 to 20. Corners may come in any order,
    // and equal ones give 0, not -1.
    put_int(shape_, std::max(std::abs(x2 - x1) - 1, 0));
    shape_ += "\" height=\"";
    put_int(shape_, std::max(std::abs(y2 - y1) - 1, 0));
    shape_ += '"';
    put_fill(shape_);
    put_stroke(shape_, pen);
    place_shape(std::min(x1, x2), std::min(y1, y2));
}

void SvgCanvas::ellipse(int x1, int y1, int x2, int y2)
{
    flush();
    // Each diameter is twice the radius, and twice the centre's offset.
    const int width = std::max(std::abs(x2 - x1) - 1, 0);
    const int height = std::max(std::abs(y2 - y1) - 1, 0);
    // A brush that does not fill has no colour that counts.
    const EllipseKey key{width, height, pen, brush.solid ? brush : Brush{white, false}};
    // The same ellipse again skips both building its text and looking it up. The key must hold all
    // that the text is made from.
    if (last_ellipse_ == key) {
        place_last_shape(std::min(x1, x2), std::min(y1, y2));
        return;
    }
    shape_ = "ellipse";
    put_on_device_units(shape_, pen);
    shape_ += " cx=\"";
    put_half(shape_, width);
    shape_ += "\" cy=\"";
    put_half(shape_, height);
    shape_ += "\" rx=\"";
    put_half(shape_, width);
    shape_ += "\" ry=\"";
    put_half(shape_, height);
    shape_ += '"';
    put_fill(shape_);
    put_stroke(shape_, pen);
    place_shape(std::min(x1, x2), std::min(y1, y2));
    // Set after place_shape, which clears it when the shape's text changes.
    last_ellipse_ = key;
}

void SvgCanvas::polygon(const std::vector<Point>& points)
{
    flush();
    if (points.empty())
        return;
    // The corner of the bounding box, which need not be a vertex. Points (12,8), (20,8), (16,3)
    // have the corner (12,3) and are written "0,5 8,5 4,0", so the same polygon elsewhere gives
    // the same text and shares one definition.
    Point corner = points.front();
    for (const Point& p : points)
        corner = {std::min(corner.x, p.x), std::min(corner.y, p.y)};
    shape_ = "polygon";
    put_on_device_units(shape_, pen);
    put_fill(shape_);
    put_stroke(shape_, pen);
    shape_ += " points=\"";
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (i != 0)
            shape_ += ' ';
        put_int(shape_, points[i].x - corner.x);
        shape_ += ',';
        put_int(shape_, points[i].y - corner.y);
    }
    shape_ += '"';
    place_shape(corner.x, corner.y);
}

void SvgCanvas::fill_path(const std::vector<std::vector<Point>>& rings)
{
    flush();
    if (!brush.solid)
        return;
    // All rings go into one path, so that a ring inside another and running the other way leaves a
    // hole; in separate paths both would be filled. An empty ring adds nothing.
    std::string path;
    for (const std::vector<Point>& ring : rings) {
        for (std::size_t i = 0; i < ring.size(); ++i) {
            if (!path.empty())
                path += ' ';
            path += i == 0 ? 'M' : 'L';
            put_int(path, ring[i].x);
            path += ',';
            put_int(path, ring[i].y);
        }
        if (!ring.empty())
            path += " Z";
    }
    body_ += "<path fill=\"" + hex(brush.colour) + "\" fill-rule=\"nonzero\" stroke=\"none\" d=\"" + path + "\"/>\n";
    spill();
}

void SvgCanvas::fill_rect(int x1, int y1, int x2, int y2)
{
    flush();
    if (!brush.solid)
        return;
    // The full extent, unlike rectangle's, as no stroke adds to it: x from 10 to 20 gives width
    // 10.
    body_ += "<rect x=\"" + number(std::min(x1, x2)) + "\" y=\"" + number(std::min(y1, y2))
             + "\" width=\"" + number(std::abs(x2 - x1)) + "\" height=\"" + number(std::abs(y2 - y1))
             + "\" fill=\"" + hex(brush.colour) + "\" stroke=\"none\"/>\n";
}

void SvgCanvas::text_out(int x, int y, const std::string& text)
{
    flush();
    const int pixels = std::max(1, points_to_pixels(font.size_points, static_cast<int>(std::lround(dots_per_inch_))));
    // Font and metrics are kept until the name or pixel size asked for changes. qfont_.family()
    // gives back the name asked for, even when another face stands in.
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
    // The face Qt really found, as the width was measured with it; the generic family goes by the
    // name asked for.
    const std::string family = QFontInfo(qfont_).family().toStdString();
    // y is the top of the text, but SVG places text by its baseline, hence the ascent.
    body_ += "<text x=\"" + number(x) + "\" y=\"" + number(y + metrics_->ascent())
             + "\" font-family=\"" + escaped(family) + ", " + generic_family(font.name) + "\" font-size=\"" + number(pixels) + "\" fill=\""
             + hex(font.colour) + "\">" + escaped(text) + "</text>\n";
    set_position({x + width, y});
}

std::vector<std::string> SvgCanvas::finish()
{
    flush();
    if (shifted_)
        body_ += "</g>\n";
    body_ += "</svg>\n";
    // The last part is returned even when there is a sink, so the caller still has to write it
    // after what the sink received.
    parts_.push_back(std::move(body_));
    body_.clear();
    return std::move(parts_);
}

}  // namespace morvo
