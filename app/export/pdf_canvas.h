#pragma once

#include "canvas.h"
#include "colour.h"
#include "batching_canvas.h"
#include "part_sink.h"
#include "pdf_words.h"

#include <QFont>
#include <QFontMetrics>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

struct libdeflate_compressor;

namespace morvo {

// A canvas that writes one PDF page in device units, y downward from the
// drawing's origin. Runs of lines become paths; ellipses, rectangles,
// polygons and texts are drawn once for each shape, size and style as a
// form and placed where they are drawn, so that a hundred thousand symbols
// stay a small page. Text is drawn as the outlines of its glyphs in the
// font the other surfaces measure it with, over the same words unseen in a
// standard font for readers to find and copy. The page's content is
// deflated in pieces while the drawing goes on.
class PdfCanvas : public BatchingCanvas {
public:
    // The sheet in millimetres, and where the drawing's origin lies on it.
    struct Sheet {
        double width;
        double height;
        double origin_x;
        double origin_y;
    };

    // With a sink, the document's large parts go there as they are made
    // (the content deflated so far), and only the rest is held to the end.
    PdfCanvas(double units_per_inch, const Sheet& sheet, const std::string& title, PartSink sink = {});
    ~PdfCanvas() override;
    PdfCanvas(const PdfCanvas&) = delete;
    PdfCanvas& operator=(const PdfCanvas&) = delete;

    void rectangle(int x1, int y1, int x2, int y2) override;
    void ellipse(int x1, int y1, int x2, int y2) override;
    void fill_rect(int x1, int y1, int x2, int y2) override;
    void text_out(int x, int y, const std::string& text) override;
    void polygon(const std::vector<Point>& points) override;
    // The rings as one path, filled by the non-zero rule.
    void fill_path(const std::vector<std::vector<Point>>& rings) override;
    // Its pieces are deflated beside the drawing.
    bool keeps_a_core_busy() const override { return true; }

    // The whole document in parts, one after another, once everything is
    // drawn; the canvas is spent. Throws RenderError when the page cannot
    // be deflated.
    std::vector<std::string> finish();

private:
    // What the page's graphics state holds, so that it is set only when a
    // drawing needs it changed.
    struct State {
        Colour stroke = 0;
        Colour fill = 0;
        int width = 1;
        PenStyle dash = PenStyle::solid;
        int dash_width = 1;
    };

    void flush() override;
    // Lines of an odd width sit on half units, so that they cover whole
    // device units: the page's drawing is shifted there, or back.
    void shift(bool on_half_units);
    void use_stroke(const Pen& stroking);
    void use_fill(Colour colour);
    enum class ShapeKind { rectangle, ellipse, polygon };
    // Whether the shape of this kind and size, with these corners from its
    // origin, drawn with the pen and brush, is the one placed last: its form
    // is then placed again as it is.
    bool repeats_last(ShapeKind kind, std::int64_t width, std::int64_t height,
                      const std::vector<Point>& corners = {}, Point origin = {});
    // A rectangle or an ellipse in its box, its form's path written by
    // `outline` in the box of the given size at the origin.
    void boxed_shape(ShapeKind kind, int x1, int y1, int x2, int y2,
                     void (*outline)(std::string& out, double width, double height));
    // Starts the content of a form in `shape_`: its corner at the origin.
    void begin_shape(const Pen& stroking, std::int64_t width, std::int64_t height);
    // Makes the form of the content `shape_` and the box `box_` the one to
    // place, once for each different form.
    void define_shape();
    // Places that form with its origin at (x, y).
    void place_shape(int x, int y);
    // Hands the content written so far to be deflated once it is large.
    void spill(bool whole = false);
    // Waits for the piece handed over first, and writes it.
    void take_oldest_piece();
    // Writes the object of the dictionary `text` and the stream, if any,
    // under the given number, or the next one when it is 0; gives the
    // number. The stream is taken: it is left empty, its room kept where
    // its bytes went to the sink.
    std::size_t write_object(const std::string& text, std::string* stream, std::size_t number = 0);
    std::size_t write_words_font();

    double units_per_inch_;
    Sheet sheet_;
    std::string title_;
    std::string body_;
    State state_;
    State unshifted_;
    bool shifted_ = false;
    // A piece of the content once deflated, with its emptied buffer and
    // the compressor that deflated it.
    struct Piece {
        std::string content;
        std::string deflated;
        std::shared_ptr<libdeflate_compressor> compressor;
    };
    std::deque<std::future<Piece>> deflating_;
    std::vector<std::string> spare_buffers_;
    std::vector<std::string> spare_deflated_;
    std::vector<std::shared_ptr<libdeflate_compressor>> spare_compressors_;
    std::shared_ptr<libdeflate_compressor> form_compressor_;
    std::string shape_;
    std::string box_;
    std::unordered_map<std::string, std::size_t> form_ids_;
    PartSink sink_;  // where large parts go as they are made, if anywhere
    // The document so far: its parts, their size, what follows them, and
    // where each of its objects begins.
    std::vector<std::string> parts_;
    std::size_t parts_size_ = 0;
    std::string written_;
    std::vector<std::size_t> offsets_;
    std::vector<std::size_t> content_objects_;
    std::vector<std::size_t> form_objects_;
    PdfWords words_;
    std::vector<std::int64_t> key_;
    std::vector<std::int64_t> last_key_;  // of the form last placed; empty when it has none
    std::size_t last_id_ = 0;
    std::vector<char> run_text_;
    std::vector<Point> corners_;  // of the run written last, their storage kept
    std::optional<QFontMetrics> metrics_;
    QFont qfont_;
};

}  // namespace morvo
