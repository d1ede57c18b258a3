#pragma once

// A run of joined lines held back by a canvas, so that it can be drawn as
// one polyline: each line_to that starts where the last one ended, with the
// same pen, extends it.

#include "canvas.h"

#include <cstddef>
#include <vector>

namespace morvo {

class LineRun {
public:
    bool empty() const { return points_.empty(); }

    // Whether a line from `from`, drawn with `line_pen`, cannot join the
    // run: the run must be drawn (and cleared) before that line is added.
    bool breaks_at(const Pen& line_pen, Point from) const
    {
        return !points_.empty() && (!(line_pen == pen_) || !(points_.back() == from));
    }

    // Adds the line from `from` to `to`; the first line of a run sets its pen.
    void add(const Pen& line_pen, Point from, Point to)
    {
        if (points_.empty()) {
            pen_ = line_pen;
            points_.push_back(from);
        }
        points_.push_back(to);
    }

    // Adds the lines from the first point through each of the others, as
    // add would one after another; the run is empty or ends at the first.
    void add_through(const Pen& line_pen, const std::vector<Point>& points)
    {
        if (points.size() < 2)
            return;
        add(line_pen, points[0], points[1]);
        points_.insert(points_.end(), points.begin() + 2, points.end());
    }

    const Pen& pen() const { return pen_; }
    // The run's points: the first line's start, then every line's end.
    const std::vector<Point>& points() const { return points_; }
    std::size_t line_count() const { return points_.empty() ? 0 : points_.size() - 1; }

    void clear() { points_.clear(); }

private:
    Pen pen_;
    std::vector<Point> points_;
};

}  // namespace morvo
