/*
 * Turns drawing calls into a one-page PDF. Operators gather in body_, which spill() cuts into
 * pieces that are deflated beside the drawing and that take_oldest_piece() writes out in their
 * order. Rectangles, ellipses, polygons and text become forms, each written once and then placed
 * by number, while lines wait as a run until flush(), which the other drawing methods call first
 * to keep the order of drawing. write_object() notes where each object starts, and finish(),
 * called last, writes the page and the table of those offsets.
 */
#include "pdf_canvas.h"

#include "qt_colours.h"
#include "arithmetic.h"
#include "embedded_font.h"
#include "render_error.h"
#include "straight_through.h"
#include "whole_number_text.h"

#include <QChar>
#include <QFont>
#include <QFontMetricsF>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <libdeflate.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <future>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

namespace morvo {
namespace {

constexpr double points_per_inch = 72;
constexpr double mm_per_inch = 25.4;
// The content is deflated in pieces of about this size, each its own stream.
constexpr std::size_t piece_size = 1 << 20;
// Pieces deflated at once beside the drawing.
constexpr std::size_t pieces_in_flight = 2;
// Streams from this size on are kept as parts of the document of their own.
constexpr std::size_t separate_stream_size = 1 << 16;
// The objects numbered first, whose contents are known only at the end.
constexpr std::size_t catalogue = 1, page_tree = 2, page = 3, information = 4;
// Bézier handles of a quarter ellipse, as a fraction of its radius.
constexpr double quarter_handle = 0.5522847498307936;

// A real with at most `decimals` places and no trailing zeros, in the
// C locale's form whatever the process's locale.
void put_real(std::string& out, double value, int decimals = 4)
{
    char text[48];
    const auto [end, error] = std::to_chars(std::begin(text), std::end(text), value, std::chars_format::fixed, decimals);
    // A number too long for the buffer is written as 0 instead of being cut short.
    if (error != std::errc{}) {
        out += '0';
        return;
    }
    char* last = end;
    // Zeros are dropped only behind a point, or 100 written without places would become 1. So
    // 1.5000 gives 1.5 and 2.0000 gives 2.
    if (std::find(text, last, '.') != last) {
        while (last[-1] == '0')
            --last;
        if (last[-1] == '.')
            --last;
    }
    const std::string_view written(text, static_cast<std::size_t>(last - text));
    // A tiny negative value rounds to -0.0000 and is stripped to -0, which is written as plain 0.
    out += written == "-0" ? "0" : written;
}

void put_point(std::string& out, double x, double y, int decimals = 3)
{
    put_real(out, x, decimals);
    out += ' ';
    put_real(out, y, decimals);
    out += ' ';
}

void put_colour(std::string& out, Colour colour, const char* op)
{
    const Colour c = resolve_colour(colour);
    // PDF has its channels from 0 to 1, so 128 is written as 0.502.
    for (const std::uint8_t channel : {red_of(c), green_of(c), blue_of(c)}) {
        put_real(out, channel / 255.0);
        out += ' ';
    }
    out += op;
    out += '\n';
}

// The dash pattern of the pen's style, in its widths as Qt has them.
void put_dash(std::string& out, PenStyle style, int width)
{
    // A pen 3 wide gives [12 6] for dashes and [3 6] for dots. Any other style sets the empty
    // pattern, which ends one set before. The products are made in 64 bits, so a very wide pen
    // cannot overflow them.
    if (style == PenStyle::dash || style == PenStyle::dot) {
        out += '[';
        put_int(out, (style == PenStyle::dash ? 4 : 1) * std::int64_t{width});
        out += ' ';
        put_int(out, 2 * std::int64_t{width});
        out += "] 0 d\n";
    } else {
        out += "[] 0 d\n";
    }
}

// A form's bounding box: its left, top, right and bottom.
void put_box(std::string& out, std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom)
{
    out.clear();
    for (const std::int64_t side : {left, top, right, bottom}) {
        if (!out.empty())
            out += ' ';
        put_int(out, side);
    }
}

// A text string as PDF has it in UTF-16, for any characters.
std::string text_string(const std::string& text)
{
    // Each UTF-16 unit becomes four digits, the highest first, behind the byte order mark: "A"
    // gives <FEFF0041>. In this form brackets and backslashes in a title need no escaping.
    constexpr const char* digits = "0123456789ABCDEF";
    std::string out = "<FEFF";
    for (const QChar unit : QString::fromStdString(text))
        for (int shift = 12; shift >= 0; shift -= 4)
            out += digits[(unit.unicode() >> shift) & 0xf];
    return out + '>';
}

// The paint operator of an outline drawn with the pen and filled with the
// brush; even-odd fills where `even_odd` is asked, as Qt fills polygons.
const char* paint_operator(const Pen& stroking, const Brush& filling, bool even_odd = false)
{
    const bool stroked = stroking.style != PenStyle::clear;
    if (filling.solid)
        return stroked ? (even_odd ? "B*" : "B") : (even_odd ? "f*" : "f");
    // With neither pen nor brush, n ends the path without painting it; a path left open would run
    // into the operators that follow.
    return stroked ? "S" : "n";
}

// A compressor at deflate's fastest level, which deflates drawing
// operators nearly as well as its best.
std::shared_ptr<libdeflate_compressor> fastest_compressor()
{
    std::shared_ptr<libdeflate_compressor> compressor(libdeflate_alloc_compressor(1), &libdeflate_free_compressor);
    if (!compressor)
        throw RenderError("not enough memory to deflate the PDF page");
    return compressor;
}

// The content as a FlateDecode stream's data, in zlib's format, in `out`.
void deflate(libdeflate_compressor& compressor, const std::string& content, std::string& out)
{
    // The bound is the largest size the result can have, so the buffer is made that large first
    // and cut to the bytes used afterwards. libdeflate reports a failure as size 0.
    const std::size_t bound = libdeflate_zlib_compress_bound(&compressor, content.size());
    out.resize(bound);
    const std::size_t size = libdeflate_zlib_compress(&compressor, content.data(), content.size(), out.data(), bound);
    if (size == 0)
        throw RenderError("the PDF page could not be deflated");
    out.resize(size);
}

}  // namespace

// Opens the document and the page's contents. The bytes above 127 in the second line mark the file
// as binary. offsets_ starts with four empty places for the objects numbered first, so the next
// new object gets number 5.
PdfCanvas::PdfCanvas(double units_per_inch, const Sheet& sheet, const std::string& title, PartSink sink)
    : units_per_inch_(units_per_inch), sheet_(sheet), title_(title), sink_(std::move(sink)),
      written_("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n"), offsets_(information)
{
    // An eighth more than a piece, since spill() cuts only after the size has been passed.
    body_.reserve(piece_size + piece_size / 8);
    // Device units to points, y downward from the drawing's origin; lines
    // join as Qt joins them.
    const double scale = points_per_inch / units_per_inch;
    const double to_points = points_per_inch / mm_per_inch;
    // Ten places, because the scale multiplies every coordinate and an error in it grows with the
    // distance from the origin. 1200 units per inch give 0.06.
    put_real(body_, scale, 10);
    body_ += " 0 0 ";
    put_real(body_, -scale, 10);
    body_ += ' ';
    put_real(body_, sheet.origin_x * to_points, 6);
    body_ += ' ';
    // PDF measures upward from the bottom edge: on a sheet 297 mm high, an origin 10 mm from the
    // top lies at 813.543307 points.
    put_real(body_, (sheet.height - sheet.origin_y) * to_points, 6);
    body_ += " cm 2 M\n";
}

// A future from std::async waits in its destructor, so dropping an unfinished canvas first lets
// the pieces under way come to their end.
PdfCanvas::~PdfCanvas() = default;

// Sends body_ off to be deflated once it has reached piece_size, or whatever it holds when `whole`
// is set. It is called only after complete operators, because a page's contents may be divided
// between tokens but not inside one.
void PdfCanvas::spill(bool whole)
{
    if (body_.empty() || (!whole && body_.size() < piece_size))
        return;
    // Waiting for the oldest piece here bounds the memory held when drawing runs ahead of
    // deflating.
    if (deflating_.size() >= pieces_in_flight)
        take_oldest_piece();
    // The buffers and compressors of pieces done are used again: fresh
    // memory costs more to touch than deflating it takes.
    std::shared_ptr<libdeflate_compressor> compressor;
    if (spare_compressors_.empty()) {
        compressor = fastest_compressor();
    } else {
        compressor = std::move(spare_compressors_.back());
        spare_compressors_.pop_back();
    }
    std::string deflated;
    if (!spare_deflated_.empty()) {
        deflated = std::move(spare_deflated_.back());
        spare_deflated_.pop_back();
    }
    // The task is copied into its thread, and the shared pointer lets both copies name the same
    // piece. If no thread can be started, the content is therefore still here for the fallback
    // below.
    const auto piece = std::make_shared<Piece>(Piece{std::move(body_), std::move(deflated), std::move(compressor)});
    body_.clear();
    if (spare_buffers_.empty()) {
        body_.reserve(piece_size + piece_size / 8);
    } else {
        body_ = std::move(spare_buffers_.back());
        spare_buffers_.pop_back();
    }
    const auto deflate_piece = [piece] {
        deflate(*piece->compressor, piece->content, piece->deflated);
        // Emptied but not released: its room goes back to spill() by way of spare_buffers_.
        piece->content.clear();
        return std::move(*piece);
    };
    // Deflated beside the drawing where a thread can be had, else here.
    try {
        // An error thrown in the thread is kept in the future and comes out at get() in
        // take_oldest_piece().
        deflating_.push_back(std::async(std::launch::async, deflate_piece));
    } catch (const std::system_error&) {
        // The finished piece joins the same queue as a future that is ready, so the order of the
        // pieces holds.
        std::promise<Piece> done;
        done.set_value(deflate_piece());
        deflating_.push_back(done.get_future());
    }
}

void PdfCanvas::take_oldest_piece()
{
    // Waits if the piece is not done. Taking from the front keeps the contents in drawing order,
    // even when a later piece is finished earlier. The queue must not be empty.
    Piece piece = deflating_.front().get();
    deflating_.pop_front();
    std::string dictionary = "<< /Length ";
    put_int(dictionary, piece.deflated.size());
    dictionary += " /Filter /FlateDecode >>";
    content_objects_.push_back(write_object(dictionary, &piece.deflated));
    spare_buffers_.push_back(std::move(piece.content));
    // write_object() has emptied this string; it still has its room unless the stream was moved
    // into parts_.
    spare_deflated_.push_back(std::move(piece.deflated));
    spare_compressors_.push_back(std::move(piece.compressor));
}

// Writes one object and returns its number. With number 0 it takes the next free one; otherwise it
// fills the place kept for that number. A stream is used up and left empty, so the caller's
// dictionary must already hold its length.
std::size_t PdfCanvas::write_object(const std::string& text, std::string* stream, std::size_t number)
{
    // Counts the bytes already handed on as well as those still waiting in written_, so the offset
    // is the object's place in the finished file.
    const std::size_t offset = parts_size_ + written_.size();
    if (number == 0) {
        offsets_.push_back(offset);
        // Object n has its offset at n - 1, so the size after adding is the new number.
        number = offsets_.size();
    } else {
        offsets_[number - 1] = offset;
    }
    std::string head;
    put_int(head, number);
    head += " 0 obj\n";
    head += text;
    written_ += head;
    if (stream) {
        written_ += "\nstream\n";
        if (stream->size() < separate_stream_size) {
            written_ += *stream;
        } else if (sink_) {
            // Its room is kept for the next piece: fresh memory costs more
            // to touch than writing the bytes out takes.
            parts_size_ += written_.size() + stream->size();
            // written_ ends with the stream keyword here, so it has to go out before the stream's
            // own bytes.
            sink_(written_);
            sink_(*stream);
            written_.clear();
        } else {
            // A large stream is handed on as it is, never copied.
            parts_size_ += written_.size() + stream->size();
            parts_.push_back(std::move(written_));
            parts_.push_back(std::move(*stream));
            // A moved-from string has no promised value, and more is appended to this one below.
            written_ = std::string();
        }
        stream->clear();
        written_ += "\nendstream";
    }
    written_ += "\nendobj\n";
    return number;
}

// Moves the drawing onto half units or back. A line of odd width then covers whole units: one of
// width 1 at x = 10 reaches from 10 to 11, not from 9.5 to 10.5. Q also brings back the colours,
// width and dash from before q, so state_ is saved and restored with it; otherwise later calls
// would leave out settings the page no longer has.
void PdfCanvas::shift(bool on_half_units)
{
    if (on_half_units == shifted_)
        return;
    if (shifted_) {
        body_ += "Q\n";
        state_ = unshifted_;
    } else {
        unshifted_ = state_;
        body_ += "q 1 0 0 1 .5 .5 cm\n";
    }
    shifted_ = on_half_units;
}

// Writes just the settings that differ from state_. Call it after shift(), which may replace
// state_.
void PdfCanvas::use_stroke(const Pen& stroking)
{
    if (stroking.colour != state_.stroke) {
        put_colour(body_, stroking.colour, "RG");
        state_.stroke = stroking.colour;
    }
    // A pen of width 0 is drawn 1 wide, the same rule as in flush() and begin_shape().
    const int width = std::max(stroking.width, 1);
    if (width != state_.width) {
        put_int(body_, width);
        body_ += " w\n";
        state_.width = width;
    }
    // The pattern is in widths of the pen: it changes with either.
    const bool patterned = stroking.style == PenStyle::dash || stroking.style == PenStyle::dot;
    // Going from width 1 to 2, a dashed pen needs a new pattern, [8 4] for [4 2], while a solid
    // one needs none.
    if (stroking.style != state_.dash || (patterned && width != state_.dash_width)) {
        put_dash(body_, stroking.style, width);
        state_.dash = stroking.style;
        state_.dash_width = width;
    }
}

void PdfCanvas::use_fill(Colour colour)
{
    if (colour != state_.fill) {
        put_colour(body_, colour, "rg");
        state_.fill = colour;
    }
}

void PdfCanvas::flush()
{
    if (run_.empty())
        return;
    const Pen& run_pen = run_.pen();
    // A clear pen draws nothing, but its run must still be cleared below, or the next line would
    // be added to it.
    if (run_pen.style != PenStyle::clear) {
        shift(std::max(run_pen.width, 1) % 2 == 1);
        use_stroke(run_pen);
        // The run is written in one piece, through its corners alone: a
        // point takes at most two numbers of eleven characters, two spaces
        // and its operator.
        leave_out_straight_through(run_.points(), corners_);
        const std::vector<Point>& points = corners_;
        // Eleven characters hold -2147483648, so a point needs at most 11 + 1 + 11 + 1 + 1 + 1 =
        // 26. This is what allows the writes below to go without a check; the 4 more take the
        // closing S and line end.
        run_text_.resize(points.size() * 26 + 4);
        char* at = run_text_.data();
        const auto put = [&at](const Point& p, char op) {
            at = std::to_chars(at, at + 11, p.x).ptr;
            *at++ = ' ';
            at = std::to_chars(at, at + 11, p.y).ptr;
            *at++ = ' ';
            *at++ = op;
            *at++ = ' ';
        };
        // Corners (0,0), (10,0) and (10,5) give "0 0 m 10 0 l 10 5 l S".
        put(points.front(), 'm');
        for (std::size_t i = 1; i < points.size(); ++i)
            put(points[i], 'l');
        *at++ = 'S';
        *at++ = '\n';
        body_.append(run_text_.data(), static_cast<std::size_t>(at - run_text_.data()));
    }
    run_.clear();
    spill();
}

// Starts shape_ with the settings of a form whose top-left corner is the origin, and sets its box.
// The caller adds the path and paint operator and then calls define_shape(). The half-unit shift
// goes inside the form, so that forms are always placed on whole units.
void PdfCanvas::begin_shape(const Pen& stroking, std::int64_t width, std::int64_t height)
{
    shape_.clear();
    const bool stroked = stroking.style != PenStyle::clear;
    const int pen_width = std::max(stroking.width, 1);
    if (stroked && pen_width % 2 == 1)
        shape_ += "1 0 0 1 .5 .5 cm\n";
    if (stroked) {
        put_colour(shape_, stroking.colour, "RG");
        put_int(shape_, pen_width);
        shape_ += " w\n";
        // A form takes the page's pattern unless it sets its own.
        put_dash(shape_, stroking.style, pen_width);
    }
    if (brush.solid)
        put_colour(shape_, brush.colour, "rg");
    // Whatever the pen draws lies within its width of the box.
    const std::int64_t margin = std::int64_t{pen_width} + 1;
    // A shape 10 by 5 with a pen 1 wide gets the box -2 -2 12 7. The margin relies on the mitre
    // limit of 2 set in the constructor, which lets a corner reach at most one pen width outward;
    // a higher limit would need a wider box.
    put_box(box_, -margin, -margin, width + margin, height + margin);
}

// Tells whether the shape is the one defined last, by comparing numbers before any text is made.
// Corners count from the origin, so the same polygon elsewhere on the page matches. The key stays
// in key_, from which define_shape() takes it.
bool PdfCanvas::repeats_last(ShapeKind kind, std::int64_t width, std::int64_t height,
                             const std::vector<Point>& corners, Point origin)
{
    key_.clear();
    // The colour of a brush that is not solid counts as 0, since it does not show.
    for (const std::int64_t value : {static_cast<std::int64_t>(kind), std::int64_t{pen.colour}, std::int64_t{pen.width},
                                     static_cast<std::int64_t>(pen.style), std::int64_t{brush.solid},
                                     std::int64_t{brush.solid ? brush.colour : 0}, width, height})
        key_.push_back(value);
    for (const Point& p : corners) {
        key_.push_back(std::int64_t{p.x} - origin.x);
        key_.push_back(std::int64_t{p.y} - origin.y);
    }
    // After text the last key is empty, and then nothing matches.
    return !last_key_.empty() && key_ == last_key_;
}

void PdfCanvas::define_shape()
{
    // Box and text together identify a form, so equal shapes share one object even when others
    // were drawn between them. The id is taken before the object is added and so equals its index
    // in form_objects_, by which finish() names it.
    const auto [at, added] = form_ids_.try_emplace(box_ + '\n' + shape_, form_objects_.size());
    if (added) {
        if (!form_compressor_)
            form_compressor_ = fastest_compressor();
        std::string content;
        deflate(*form_compressor_, shape_, content);
        std::string dictionary = "<< /Type /XObject /Subtype /Form /BBox [" + box_ + "] /Length ";
        put_int(dictionary, content.size());
        dictionary += " /Filter /FlateDecode >>";
        form_objects_.push_back(write_object(dictionary, &content));
    }
    last_id_ = at->second;
    last_key_ = key_;
}

// Draws the form in last_id_, so define_shape() or a match in repeats_last() must come first. The
// q and Q around it keep the move from reaching later drawing: form 2 at (40, 30) gives "q 1 0 0 1
// 40 30 cm /F2 Do Q".
void PdfCanvas::place_shape(int x, int y)
{
    // The form carries its own half unit; a shifted page would add a second one.
    shift(false);
    body_ += "q 1 0 0 1 ";
    put_int(body_, x);
    body_ += ' ';
    put_int(body_, y);
    body_ += " cm /F";
    put_int(body_, last_id_);
    body_ += " Do Q\n";
    spill();
}

void PdfCanvas::boxed_shape(ShapeKind kind, int x1, int y1, int x2, int y2,
                            void (*outline)(std::string& out, double width, double height))
{
    flush();
    // The outline lies inside the box, whose right and bottom edges are
    // exclusive.
    const std::int64_t width = std::max<std::int64_t>(std::abs(std::int64_t{x2} - x1) - 1, 0);
    const std::int64_t height = std::max<std::int64_t>(std::abs(std::int64_t{y2} - y1) - 1, 0);
    if (!repeats_last(kind, width, height)) {
        begin_shape(pen, width, height);
        outline(shape_, static_cast<double>(width), static_cast<double>(height));
        shape_ += paint_operator(pen, brush);
        define_shape();
    }
    // The corners may come in any order; the smaller coordinates are the top-left one.
    place_shape(std::min(x1, x2), std::min(y1, y2));
}

void PdfCanvas::rectangle(int x1, int y1, int x2, int y2)
{
    boxed_shape(ShapeKind::rectangle, x1, y1, x2, y2, [](std::string& out, double width, double height) {
        put_point(out, 0, 0);
        // The operator takes a size here, not the opposite corner.
        put_point(out, width, height);
        out += "re ";
    });
}

void PdfCanvas::ellipse(int x1, int y1, int x2, int y2)
{
    boxed_shape(ShapeKind::ellipse, x1, y1, x2, y2, [](std::string& out, double width, double height) {
        // The path starts at the rightmost point and goes by way of the bottom, left and top back
        // to it, one curve a quarter. A width of 10 gives a radius of 5 and handles 2.761 long.
        const double rx = width / 2, ry = height / 2;
        const double hx = rx * quarter_handle, hy = ry * quarter_handle;
        const double cx = rx, cy = ry;
        put_point(out, cx + rx, cy);
        out += "m ";
        const double quarters[4][6] = {{cx + rx, cy + hy, cx + hx, cy + ry, cx, cy + ry},
                                       {cx - hx, cy + ry, cx - rx, cy + hy, cx - rx, cy},
                                       {cx - rx, cy - hy, cx - hx, cy - ry, cx, cy - ry},
                                       {cx + hx, cy - ry, cx + rx, cy - hy, cx + rx, cy}};
        for (const auto& q : quarters) {
            put_point(out, q[0], q[1]);
            put_point(out, q[2], q[3]);
            put_point(out, q[4], q[5]);
            out += "c ";
        }
        out += "h ";
    });
}

void PdfCanvas::polygon(const std::vector<Point>& points)
{
    // Comes before the test for no points, so even an empty polygon ends the run of lines held.
    flush();
    if (points.empty())
        return;
    const auto [left, right] = std::ranges::minmax(points, {}, &Point::x);
    const auto [top, bottom] = std::ranges::minmax(points, {}, &Point::y);
    // The full span, without the 1 that boxed_shape() takes off, because the corners themselves
    // lie on the outline.
    const std::int64_t width = std::int64_t{right.x} - left.x;
    const std::int64_t height = std::int64_t{bottom.y} - top.y;
    if (repeats_last(ShapeKind::polygon, width, height, points, {left.x, top.y})) {
        place_shape(left.x, top.y);
        return;
    }
    begin_shape(pen, width, height);
    for (std::size_t i = 0; i < points.size(); ++i) {
        // Corners (5,5), (9,5) and (5,8) give "0 0 m 4 0 l 0 3 l h", wherever on the page the
        // triangle stands.
        put_int(shape_, std::int64_t{points[i].x} - left.x);
        shape_ += ' ';
        put_int(shape_, std::int64_t{points[i].y} - top.y);
        shape_ += i == 0 ? " m " : " l ";
    }
    shape_ += "h ";
    shape_ += paint_operator(pen, brush, true);
    define_shape();
    place_shape(left.x, top.y);
}

// Fills all rings as one path, written straight into body_ and not as a form. The fill goes by
// winding, so a ring inside another leaves a hole only if it runs the opposite way round. The pen
// plays no part.
void PdfCanvas::fill_path(const std::vector<std::vector<Point>>& rings)
{
    flush();
    if (!brush.solid)
        return;
    shift(false);
    // Follows shift(), which may bring back an earlier fill colour in state_.
    use_fill(brush.colour);
    bool any = false;
    for (const std::vector<Point>& ring : rings) {
        for (std::size_t i = 0; i < ring.size(); ++i) {
            put_int(body_, ring[i].x);
            body_ += ' ';
            put_int(body_, ring[i].y);
            body_ += i == 0 ? " m " : " l ";
        }
        if (!ring.empty()) {
            body_ += "h\n";
            any = true;
        }
    }
    // Without a single point there is no path to paint, and f is left out.
    if (any)
        body_ += "f\n";
    spill();
}

void PdfCanvas::fill_rect(int x1, int y1, int x2, int y2)
{
    flush();
    if (!brush.solid)
        return;
    shift(false);
    use_fill(brush.colour);
    put_int(body_, std::min(x1, x2));
    body_ += ' ';
    put_int(body_, std::min(y1, y2));
    body_ += ' ';
    // The whole distance is filled: from 10 to 20 it is 10 wide, where rectangle() outlines 9.
    put_int(body_, std::abs(std::int64_t{x2} - x1));
    body_ += ' ';
    put_int(body_, std::abs(std::int64_t{y2} - y1));
    body_ += " re f\n";
}

void PdfCanvas::text_out(int x, int y, const std::string& text)
{
    flush();
    // The font's size in device units, at least 1, since Qt takes no pixel size of 0.
    const int pixels = std::max(1, points_to_pixels(font.size_points, static_cast<int>(std::lround(units_per_inch_))));
    // Font and metrics are kept from call to call and made anew when the name or size changes.
    if (!metrics_ || qfont_.family() != QString::fromStdString(font.name) || qfont_.pixelSize() != pixels) {
        qfont_ = QFont(QString::fromStdString(font.name));
        qfont_.setPixelSize(pixels);
        // The glyphs' own outlines: a hinted face, which a process that has
        // drawn the same text on screen may have at hand, would bend them.
        qfont_.setHintingPreference(QFont::PreferNoHinting);
        metrics_.emplace(qfont_);
    }
    const QString qtext = QString::fromStdString(text);
    const int width = metrics_->horizontalAdvance(qtext);
    // The background goes down before the glyphs, which would otherwise be hidden under it.
    if (brush.solid)
        fill_rect(x, y, x + width, y + metrics_->height());

    // The glyphs' outlines, their top-left corner at the origin.
    QPainterPath outlines;
    // Qt places text by its baseline, so moving down by the ascent puts the top of the line at 0.
    outlines.addText(QPointF(0, metrics_->ascent()), qfont_, qtext);
    // Blanks alone have no outlines: neither a form nor searchable words are written, but the
    // position still moves on.
    if (!outlines.isEmpty()) {
        shape_.clear();
        put_colour(shape_, font.colour, "rg");
        for (int i = 0; i < outlines.elementCount(); ++i) {
            const QPainterPath::Element e = outlines.elementAt(i);
            put_point(shape_, e.x, e.y, 2);
            // Qt stores a curve as three elements in a row, two handles and the end point. All
            // three are written with one operator, and the loop then skips the two used up.
            if (e.type == QPainterPath::CurveToElement && i + 2 < outlines.elementCount()) {
                const QPainterPath::Element c2 = outlines.elementAt(i + 1), end = outlines.elementAt(i + 2);
                put_point(shape_, c2.x, c2.y, 2);
                put_point(shape_, end.x, end.y, 2);
                shape_ += "c\n";
                i += 2;
            } else {
                shape_ += e.type == QPainterPath::MoveToElement ? "m\n" : "l\n";
            }
        }
        // Filling closes open outlines by itself, so no h is written.
        shape_ += 'f';
        const QRectF bounds = outlines.controlPointRect();
        // The rectangle of the control points encloses the curves, and the unit more on each side
        // leaves room for coordinates rounded to two places.
        put_box(box_, static_cast<std::int64_t>(std::floor(bounds.left())) - 1,
                static_cast<std::int64_t>(std::floor(bounds.top())) - 1,
                static_cast<std::int64_t>(std::ceil(bounds.right())) + 1,
                static_cast<std::int64_t>(std::ceil(bounds.bottom())) + 1);
        // With an empty key, define_shape() leaves last_key_ empty, so no later rectangle, ellipse
        // or polygon is taken for this text. The same text in the same font, size and colour is
        // still found through form_ids_.
        key_.clear();
        define_shape();
        place_shape(x, y);

        // The words again, unseen, on the same baseline, so that a reader
        // finds and copies them.
        shift(false);
        body_ += "BT 3 Tr ";
        put_int(body_, pixels);
        body_ += " 0 0 ";
        // The page's y axis points down, so the height is negative to stand the words upright.
        put_int(body_, -std::int64_t{pixels});
        body_ += ' ';
        put_int(body_, x);
        body_ += ' ';
        put_int(body_, std::int64_t{y} + metrics_->ascent());
        body_ += " Tm ";
        // One code for each character, also where UTF-16 takes two units for it.
        const std::u32string characters = qtext.toStdU32String();
        const QFontMetricsF fine(qfont_);
        std::vector<int> widths;
        // Widths are in thousandths of the font's size: an advance of 5.56 at 10 pixels gives 556.
        // The fractional metrics are used because whole pixels would be too coarse for this.
        for (const char32_t c : characters)
            widths.push_back(static_cast<int>(
                std::lround(fine.horizontalAdvance(QString::fromUcs4(&c, 1)) * 1000 / pixels)));
        words_.put_show(body_, characters, widths);
        body_ += " ET\n";
    }
    set_position({x + width, y});
}

// The font of the searchable words, embedded as the subset they use: a
// Type 0 font whose codes are the words' own, mapped to the font's glyphs
// and to their characters. Returns its object's number.
std::size_t PdfCanvas::write_words_font()
{
    const std::vector<char32_t>& characters = words_.characters();
    const EmbeddedFont font = embedded_font(characters);
    // The subset's tag: six capitals that differ with the characters.
    std::uint32_t hash = 2166136261u;
    for (const char32_t c : characters)
        hash = (hash ^ static_cast<std::uint32_t>(c)) * 16777619u;
    std::string name = "/";
    for (int i = 0; i < 6; ++i, hash /= 26)
        name += static_cast<char>('A' + hash % 26);
    name += '+' + font.postscript_name;

    const std::shared_ptr<libdeflate_compressor> compressor = fastest_compressor();
    const auto deflated_stream = [&](const std::string& content, const std::string& more) {
        std::string deflated;
        deflate(*compressor, content, deflated);
        std::string dictionary = "<< /Length ";
        put_int(dictionary, deflated.size());
        dictionary += more + " /Filter /FlateDecode >>";
        return write_object(dictionary, &deflated);
    };
    // The length of the font program before deflating, which the dictionary gives beside the
    // deflated length.
    std::string program_length = " /Length1 ";
    put_int(program_length, font.program.size());
    const std::size_t program = deflated_stream(font.program, program_length);
    // Two bytes for each code, the high one first. Entry 0 stays zero and the first character has
    // entry 1: if its glyph is 0x0144, bytes 2 and 3 are 01 and 44.
    std::string glyph_map(2 * (characters.size() + 1), '\0');
    for (std::size_t i = 0; i < font.glyphs.size(); ++i) {
        glyph_map[2 * (i + 1)] = static_cast<char>(font.glyphs[i] >> 8);
        glyph_map[2 * (i + 1) + 1] = static_cast<char>(font.glyphs[i] & 0xff);
    }
    const std::size_t code_to_glyph = deflated_stream(glyph_map, "");
    const std::size_t to_unicode = deflated_stream(words_.character_map(), "");

    std::string descriptor = "<< /Type /FontDescriptor /FontName " + name + " /Flags 32 /FontBBox [";
    for (int i = 0; i < 4; ++i) {
        put_int(descriptor, font.bbox[i]);
        descriptor += i < 3 ? " " : "]";
    }
    descriptor += " /ItalicAngle ";
    put_int(descriptor, font.italic_angle);
    descriptor += " /Ascent ";
    put_int(descriptor, font.ascent);
    descriptor += " /Descent ";
    put_int(descriptor, font.descent);
    descriptor += " /CapHeight ";
    put_int(descriptor, font.cap_height);
    descriptor += " /StemV 80 /FontFile2 ";
    put_int(descriptor, program);
    descriptor += " 0 R >>";
    // Descriptor, CID font and Type 0 font are written in this order because each names the one
    // before by a number known only once that is written.
    const std::size_t descriptor_object = write_object(descriptor, nullptr);

    std::string cid_font = "<< /Type /Font /Subtype /CIDFontType2 /BaseFont " + name
                           + " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> /FontDescriptor ";
    put_int(cid_font, descriptor_object);
    cid_font += " 0 R /DW 500 " + words_.widths() + " /CIDToGIDMap ";
    put_int(cid_font, code_to_glyph);
    cid_font += " 0 R >>";
    const std::size_t cid_font_object = write_object(cid_font, nullptr);

    std::string type0 = "<< /Type /Font /Subtype /Type0 /BaseFont " + name + " /Encoding /Identity-H /DescendantFonts [";
    put_int(type0, cid_font_object);
    type0 += " 0 R] /ToUnicode ";
    put_int(type0, to_unicode);
    type0 += " 0 R >>";
    return write_object(type0, nullptr);
}

// Ends the document and gives its parts away, so it is to be called once, after all drawing. With
// a sink, the earlier bytes have already gone there and the result holds just the last part.
std::vector<std::string> PdfCanvas::finish()
{
    // The order counts: flush() may still write lines and leave the page shifted, shift() then
    // closes the open q, and only after that is the rest cut off as the last piece. The queue is
    // emptied before the page lists its contents.
    flush();
    shift(false);
    spill(true);
    while (!deflating_.empty())
        take_oldest_piece();

    // The catalogue, the page tree, the page and the document's
    // information, numbered first and written last.
    write_object("<< /Type /Catalog /Pages 2 0 R >>", nullptr, catalogue);
    write_object("<< /Type /Pages /Kids [3 0 R] /Count 1 >>", nullptr, page_tree);
    const double to_points = points_per_inch / mm_per_inch;
    std::string object = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 ";
    // A sheet 210 mm wide becomes 595.2756 points.
    put_real(object, sheet_.width * to_points, 4);
    object += ' ';
    put_real(object, sheet_.height * to_points, 4);
    object += "] /Resources << /XObject <<";
    for (std::size_t i = 0; i < form_objects_.size(); ++i) {
        object += " /F";
        // The index is the id that place_shape() writes behind /F.
        put_int(object, i);
        object += ' ';
        put_int(object, form_objects_[i]);
        object += " 0 R";
    }
    object += " >>";
    if (!words_.empty()) {
        object += " /Font << /W0 ";
        // This writes the font's objects while the page's text is still being put together; the
        // page itself is written later, so its offset is not disturbed.
        put_int(object, write_words_font());
        object += " 0 R >>";
    }
    object += " >> /Contents [";
    // Readers join these streams in the order listed, so colours and shifts carry over from one
    // piece to the next.
    for (const std::size_t number : content_objects_) {
        object += ' ';
        put_int(object, number);
        object += " 0 R";
    }
    object += " ] >>";
    write_object(object, nullptr, page);
    write_object("<< /Title " + text_string(title_) + " /Creator (Morvo) /Producer (morvo-net) >>", nullptr,
                 information);

    // Taken before the table is added, since this is where the table will start.
    const std::size_t xref = parts_size_ + written_.size();
    std::string table = "xref\n0 " + std::to_string(offsets_.size() + 1) + "\n0000000000 65535 f \n";
    for (const std::size_t offset : offsets_) {
        std::string digits;
        put_int(digits, offset);
        // An entry is exactly 20 bytes long, so the offset is filled up to ten digits: 1234
        // becomes 0000001234. The test keeps the unsigned count of zeros from wrapping for a
        // longer number.
        table += std::string(digits.size() < 10 ? 10 - digits.size() : 0, '0') + digits + " 00000 n \n";
    }
    table += "trailer\n<< /Size " + std::to_string(offsets_.size() + 1) + " /Root 1 0 R /Info 4 0 R >>\nstartxref\n";
    put_int(table, xref);
    table += "\n%%EOF\n";
    written_ += table;
    parts_.push_back(std::move(written_));
    return std::move(parts_);
}

}  // namespace morvo
