#include "pixel_lines.h"

#include <cstdlib>

namespace morvo {

void draw_pixel_line(const PixelBuffer& buffer, int x0, int y0, int x1, int y1, std::uint32_t pixel)
{
    const int dx = std::abs(x1 - x0);
    const int dy = std::abs(y1 - y0);
    const int step_x = x0 < x1 ? 1 : -1;
    const long step_y = y0 < y1 ? buffer.stride : -static_cast<long>(buffer.stride);
    std::uint32_t* p = buffer.pixels + static_cast<long>(y0) * buffer.stride + x0;

    // Bresenham along the major axis: one pixel per step, the end excluded.
    if (dx >= dy) {
        int error = dx / 2;
        for (int i = 0; i < dx; ++i) {
            *p = pixel;
            p += step_x;
            error -= dy;
            if (error < 0) {
                p += step_y;
                error += dx;
            }
        }
    } else {
        int error = dy / 2;
        for (int i = 0; i < dy; ++i) {
            *p = pixel;
            p += step_y;
            error -= dx;
            if (error < 0) {
                p += step_x;
                error += dy;
            }
        }
    }
}

}  // namespace morvo
