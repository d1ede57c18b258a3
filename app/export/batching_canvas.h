#pragma once

// A canvas that holds joined lines back as runs and draws each run as one
// polyline once it ends: at a move, at a line that does not join it (or
// has another pen), or before anything else is drawn. The SVG and the PDF
// canvas batch their lines so.

#include "canvas.h"
#include "line_run.h"

#include <vector>

namespace morvo {

class BatchingCanvas : public Canvas {
public:
    void move_to(int x, int y) override
    {
        flush();
        Canvas::move_to(x, y);
    }

    void line_to(int x, int y) override
    {
        if (run_.breaks_at(pen, position()))
            flush();
        run_.add(pen, position(), {x, y});
        set_position({x, y});
    }

    void polyline(const std::vector<Point>& points) override
    {
        if (points.empty())
            return;
        move_to(points.front().x, points.front().y);
        run_.add_through(pen, points);
        set_position(points.back());
    }

protected:
    // Draws the run held, if any, and clears it.
    virtual void flush() = 0;

    LineRun run_;
};

}  // namespace morvo
