#pragma once

// A drawing surface with the semantics the net and the background rely on:
// whole device units, origin top-left, y downward; a line leaves its end
// point undrawn; boxes exclude their right and bottom edges.

#include "colour.h"

#include <cstddef>
#include <span>
#include <string>
#include <vector>

namespace morvo {

enum class PenStyle { solid, dash, dot, clear };
enum class PenMode { copy, xor_ };

struct Pen {
    Colour colour = black;
    int width = 1;
    PenStyle style = PenStyle::solid;
    PenMode mode = PenMode::copy;
    friend bool operator==(const Pen&, const Pen&) = default;
};

struct Brush {
    Colour colour = white;
    bool solid = true;
    friend bool operator==(const Brush&, const Brush&) = default;
};

struct Font {
    std::string name = "MS Sans Serif";
    int size_points = 8;
    Colour colour = window_text_colour;
    friend bool operator==(const Font&, const Font&) = default;
};

struct Point {
    int x = 0;
    int y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

// A shape drawn at many places alike (the symbols of many measurements):
// a rectangle or an ellipse in the box from (x1, y1) to (x2, y2), or a
// polygon through the corners, each relative to the place.
struct Shape {
    enum class Kind { rectangle, ellipse, polygon };
    Kind kind = Kind::rectangle;
    int x1 = 0;
    int y1 = 0;
    int x2 = 0;
    int y2 = 0;
    std::vector<Point> corners;
};

class Canvas {
public:
    virtual ~Canvas() = default;

    Pen pen;
    Brush brush;
    Font font;

    Point position() const { return current_; }

    virtual void move_to(int x, int y) { current_ = {x, y}; }
    // Draws from the current position to (x, y), leaving (x, y) undrawn,
    // and makes (x, y) the current position.
    virtual void line_to(int x, int y) = 0;
    // Moves to the first point and draws lines through the others in turn,
    // leaving the position at the last: what move_to and line_to for each
    // point do, which a surface may do in one go.
    virtual void polyline(const std::vector<Point>& points)
    {
        if (points.empty())
            return;
        move_to(points.front().x, points.front().y);
        for (std::size_t i = 1; i < points.size(); ++i)
            line_to(points[i].x, points[i].y);
    }
    // Outlined with the pen and filled with the brush, inside the box
    // whose right and bottom edges are exclusive.
    virtual void rectangle(int x1, int y1, int x2, int y2) = 0;
    virtual void ellipse(int x1, int y1, int x2, int y2) = 0;
    // The shape moved to each place in turn: what rectangle, ellipse or
    // polygon does for it there, which a surface may do in one go.
    virtual void shapes(const Shape& shape, std::span<const Point> places)
    {
        std::vector<Point> corners;
        for (const Point& p : places) {
            switch (shape.kind) {
            case Shape::Kind::rectangle:
                rectangle(p.x + shape.x1, p.y + shape.y1, p.x + shape.x2, p.y + shape.y2);
                break;
            case Shape::Kind::ellipse:
                ellipse(p.x + shape.x1, p.y + shape.y1, p.x + shape.x2, p.y + shape.y2);
                break;
            case Shape::Kind::polygon:
                corners.clear();
                for (const Point& corner : shape.corners)
                    corners.push_back({p.x + corner.x, p.y + corner.y});
                polygon(corners);
                break;
            }
        }
    }
    // Filled with the brush only, right and bottom edges exclusive.
    virtual void fill_rect(int x1, int y1, int x2, int y2) = 0;
    // Writes the text with its top-left corner at (x, y) on a box of the
    // brush colour, and leaves the position after the text.
    virtual void text_out(int x, int y, const std::string& text) = 0;
    // Outlined with the pen and filled with the brush, closed back to its
    // first point; the position is left alone. A surface that fills
    // nothing may keep this outline of lines.
    virtual void polygon(const std::vector<Point>& points)
    {
        if (points.empty())
            return;
        const Point was = current_;
        move_to(points.front().x, points.front().y);
        for (std::size_t i = 1; i < points.size(); ++i)
            line_to(points[i].x, points[i].y);
        line_to(points.front().x, points.front().y);
        current_ = was;
    }
    // Fills the rings, each closed back to its first point, with the brush
    // and no outline, by the non-zero winding rule: a ring that turns the
    // other way inside another is a hole in it. The position is left alone.
    // A surface that fills nothing ignores it.
    virtual void fill_path(const std::vector<std::vector<Point>>& /*rings*/) {}
    // A line for whoever keeps a record of the drawing, telling what the
    // operations after it stand for; a surface that only draws ignores it.
    virtual void annotate(const std::string& /*note*/) {}
    // Whether annotate keeps its notes: a drawing of many data need not
    // make notes that nobody reads.
    virtual bool keeps_notes() const { return false; }
    // Whether the surface keeps a second thread at work as it is drawn on
    // (deflating what it has been given), so that the drawing had better
    // not start another.
    virtual bool keeps_a_core_busy() const { return false; }

protected:
    void set_position(Point p) { current_ = p; }

private:
    Point current_;
};

}  // namespace morvo
