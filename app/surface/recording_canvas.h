#pragma once

#include "canvas.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace morvo {

// A canvas that draws nothing and keeps every operation, in the order
// issued, as one line of text: "move_to X Y", "line_to X Y",
// "ellipse X1 Y1 X2 Y2", "text_out X Y TEXT" and so on. A pen of another
// width than the last one drawn with (at first, 1) is told by a line
// "pen_width W" before the first operation that draws with it. Text has no
// width here, so text_out leaves the position at (x, y).
class RecordingCanvas : public Canvas {
public:
    void move_to(int x, int y) override;
    void line_to(int x, int y) override;
    void rectangle(int x1, int y1, int x2, int y2) override;
    void ellipse(int x1, int y1, int x2, int y2) override;
    void fill_rect(int x1, int y1, int x2, int y2) override;
    void text_out(int x, int y, const std::string& text) override;
    // "polygon X1 Y1 X2 Y2 ...", one pair a point.
    void polygon(const std::vector<Point>& points) override;
    // "fill_path X1 Y1 X2 Y2 ... | X1 Y1 ...": each ring's points as pairs,
    // the rings parted by "|".
    void fill_path(const std::vector<std::vector<Point>>& rings) override;
    // The note as it is, a line of its own.
    void annotate(const std::string& note) override;
    bool keeps_notes() const override { return true; }

    const std::vector<std::string>& operations() const { return operations_; }

private:
    void record(const char* name, std::initializer_list<int> numbers, const std::string& text = {});
    void note_pen_width();

    std::vector<std::string> operations_;
    int recorded_pen_width_ = 1;
};

}  // namespace morvo
