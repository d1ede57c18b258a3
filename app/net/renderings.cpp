/*
 * Supplies the figures for the window's picture and the printed page, and readies a canvas with
 * them. plot sets the pen before wiping, because the frame is drawn with it, and draws the net
 * last, over the wiped ground.
 */
#include "renderings.h"

#include <string>

namespace morvo {

Rendering screen_rendering()
{
    return {.units_per_inch = screen_dots_per_inch,
            .pen = Pen{},
            .font = Font{},
            .picture = PictureSize{picture_width, picture_height}};
}

Rendering paper_rendering(double units_per_inch)
{
    return {.units_per_inch = units_per_inch,
            .pen = Pen{.colour = black, .width = 1},
            .font = Font{.name = "Times Roman", .size_points = 6},
            .picture = std::nullopt};
}

void wipe_picture(Canvas& canvas, PictureSize picture)
{
    canvas.brush.colour = white;
    // For 680 x 680 the corners are (1, 1) and (679, 679).
    canvas.rectangle(1, 1, picture.width - 1, picture.height - 1);
}

void plot(Canvas& canvas, std::int32_t pas, const Rendering& rendering, const NetParams& net)
{
    canvas.pen = rendering.pen;
    canvas.font = rendering.font;
    if (rendering.picture)
        wipe_picture(canvas, *rendering.picture);
    draw_net(canvas, pas, net);
}

}  // namespace morvo
