#pragma once

#include <cstdint>

namespace morvo {

// 32-bit pixels in rows of `stride` pixels.
struct PixelBuffer {
    std::uint32_t* pixels;
    int stride;
    int width;
    int height;

    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
};

// Sets the pixels of the one-pixel line from (x0, y0) to (x1, y1), leaving
// the end point undrawn, as the program's line_to does. Both ends must lie
// in the buffer.
void draw_pixel_line(const PixelBuffer& buffer, int x0, int y0, int x1, int y1, std::uint32_t pixel);

}  // namespace morvo
