/*
 * Draws each small circle as one or more separate runs of directions on the net's plane, through
 * draw_cone for both sources. The data sets' cones come first, so the circles asked for on their
 * own lie over them.
 */
#include "cone_drawing.h"

#include "colour.h"
#include "data_sets.h"
#include "geometry.h"
#include "measurement.h"
#include "number_text.h"
#include "projection.h"
#include "small_circle.h"

#include <vector>

namespace morvo {
namespace {

void draw_cone(Canvas& canvas, const NetPlane& plane, const Line& axis, double degrees)
{
    // The note is built only for a canvas that keeps it, and once for the whole circle, however
    // many runs follow.
    if (canvas.keeps_notes())
        canvas.annotate("small_circle " + number_text(axis.trend) + ' ' + number_text(axis.plunge) + ' '
                        + number_text(degrees));
    for (const std::vector<Direction>& run : small_circle(direction(axis), degrees))
        draw_directions(canvas, plane, run);
}

}  // namespace

void draw_cones(Canvas& canvas, const NetParams& net, const FigureRequest& request, const DeviceSizes& sizes)
{
    const Pen pen = canvas.pen;
    const Brush brush = canvas.brush;
    const NetPlane plane = net_plane(net);
    for (const DataSet& set : request.data_sets) {
        if (set.cones.empty() || set.kind != DataKind::lines)
            continue;
        // One style serves the whole set: 3 lines with 2 angles give 6 cones in it.
        use_style(canvas, settled_style(set, request.common_style, sizes.on_screen), sizes);
        for (const Line& line : set.lines)
            for (const double degrees : set.cones)
                draw_cone(canvas, plane, line, degrees);
    }
    if (!request.small_circles.empty()) {
        // The colour must be replaced before use_style hands the style to the canvas.
        SettledStyle black_lines = settled_style(DataSet{}, DataStyle{}, sizes.on_screen);
        black_lines.colour = black;
        use_style(canvas, black_lines, sizes);
        for (const SmallCircle& circle : request.small_circles)
            draw_cone(canvas, plane, circle.axis, circle.degrees);
    }
    // The caller gets back the pen and brush it had, whatever the styles set.
    canvas.pen = pen;
    canvas.brush = brush;
}

}  // namespace morvo
