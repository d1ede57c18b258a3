#include "page_layout.h"

namespace morvo {

PageLayout landscape(double portrait_width, double portrait_length, double left, double top, double right,
                     double bottom, Turn turn)
{
    // Counter-clockwise, the page's top lies along the sheet's left edge and
    // its left along the sheet's bottom; clockwise, the other way round.
    if (turn == Turn::clockwise)
        return {.width = portrait_length, .height = portrait_width, .left = top, .top = right, .right = bottom,
                .bottom = left, .turn = turn};
    return {.width = portrait_length, .height = portrait_width, .left = bottom, .top = left, .right = top,
            .bottom = right, .turn = turn};
}

}  // namespace morvo
