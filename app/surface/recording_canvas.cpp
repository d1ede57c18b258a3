/*
 * Turns each drawing call into one line of text appended to a list, so that a drawing can be read
 * back in the order it was issued. Operations that use the pen first check whether its width has
 * changed since it was last recorded. Only moves, lines and text change the current position.
 */
#include "recording_canvas.h"

#include <cstddef>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace morvo {

void RecordingCanvas::record(const char* name, std::initializer_list<int> numbers, const std::string& text)
{
    std::string line = name;
    for (int n : numbers)
        line += ' ' + std::to_string(n);
    // Empty text adds no trailing space.
    if (!text.empty())
        line += ' ' + text;
    operations_.push_back(std::move(line));
}

void RecordingCanvas::note_pen_width()
{
    // Checked when something is drawn, not when the pen is set: a width changed and restored in
    // between leaves no line.
    if (pen.width != recorded_pen_width_) {
        recorded_pen_width_ = pen.width;
        record("pen_width", {pen.width});
    }
}

void RecordingCanvas::move_to(int x, int y)
{
    record("move_to", {x, y});
    // The base class keeps the position, which callers read through position().
    Canvas::move_to(x, y);
}

void RecordingCanvas::line_to(int x, int y)
{
    note_pen_width();
    record("line_to", {x, y});
    set_position({x, y});
}

void RecordingCanvas::rectangle(int x1, int y1, int x2, int y2)
{
    note_pen_width();
    record("rectangle", {x1, y1, x2, y2});
}

void RecordingCanvas::ellipse(int x1, int y1, int x2, int y2)
{
    note_pen_width();
    record("ellipse", {x1, y1, x2, y2});
}

// Uses the brush only, so no pen width is noted.
void RecordingCanvas::fill_rect(int x1, int y1, int x2, int y2) { record("fill_rect", {x1, y1, x2, y2}); }

void RecordingCanvas::text_out(int x, int y, const std::string& text)
{
    record("text_out", {x, y}, text);
    set_position({x, y});
}

void RecordingCanvas::polygon(const std::vector<Point>& points)
{
    note_pen_width();
    // Built by hand because record takes a braced list, whose length is fixed where it is written,
    // while the points vary in number.
    std::string line = "polygon";
    for (const Point& p : points)
        line += ' ' + std::to_string(p.x) + ' ' + std::to_string(p.y);
    operations_.push_back(std::move(line));
}

void RecordingCanvas::fill_path(const std::vector<std::vector<Point>>& rings)
{
    std::string line = "fill_path";
    for (std::size_t r = 0; r < rings.size(); ++r) {
        // Parts the rings without a leading or trailing bar.
        if (r > 0)
            line += " |";
        for (const Point& p : rings[r])
            line += ' ' + std::to_string(p.x) + ' ' + std::to_string(p.y);
    }
    operations_.push_back(std::move(line));
}

void RecordingCanvas::annotate(const std::string& note) { operations_.push_back(note); }

}  // namespace morvo
