#include "page_layout.h"

namespace morvo {

PageLayout landscape(double portrait_width, double portrait_length, double left, double top, double right,
                     double bottom)
{
    return {.width = portrait_length,
            .height = portrait_width,
            .left = bottom,
            .top = left,
            .right = top,
            .bottom = right};
}

}  // namespace morvo
