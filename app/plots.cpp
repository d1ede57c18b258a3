/*
 * Prepares a canvas around the net: a framed white wipe for the picture, a pen and font for paper.
 */
#include "plots.h"

namespace morvo {

void wipe_picture(Canvas& canvas, int width, int height)
{
    canvas.brush.colour = white;
    canvas.rectangle(1, 1, width - 1, height - 1);
}

Pen paper_pen()
{
    Pen pen;
    pen.colour = black;
    pen.width = 1;
    return pen;
}

Font paper_font()
{
    Font font;
    font.name = "Times Roman";
    font.size_points = 6;
    return font;
}

}  // namespace morvo
