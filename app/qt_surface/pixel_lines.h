#pragma once

#include "canvas.h"

#include <cstdint>
#include <span>

namespace morvo {

// A box of pixels, its right and bottom edges exclusive.
struct PixelBounds {
    int left;
    int top;
    int right;
    int bottom;

    bool contains(int x, int y) const { return x >= left && y >= top && x < right && y < bottom; }
};

// 32-bit pixels in rows of `stride` pixels.
struct PixelBuffer {
    std::uint32_t* pixels;
    int stride;
    int width;
    int height;

    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
};

// Calls plot(x, y) for each pixel of the one-pixel line from (x0, y0) to
// (x1, y1) that lies within bounds, in order from (x0, y0), leaving the end
// point undrawn, as the program's line_to does: Bresenham's steps along the
// major axis, the same pixels however far the line reaches outside.
template <class Plot>
void for_each_line_pixel(int x0, int y0, int x1, int y1, PixelBounds bounds, Plot plot);

// Sets the pixels of that line that lie in the buffer.
void draw_pixel_line(const PixelBuffer& buffer, int x0, int y0, int x1, int y1, std::uint32_t pixel);

// Sets the pixels of the lines from each point to the next that lie in the
// buffer: the pixels draw_pixel_line sets for each line in turn.
void draw_pixel_polyline(const PixelBuffer& buffer, std::span<const Point> points, std::uint32_t pixel);

// --- implementation ---

namespace line_detail {

__extension__ using Wide = __int128;

// A line walked along its major axis: pixel i (0 <= i < length) lies i steps
// along it and minor_steps(i) steps across.
struct Walk {
    std::int64_t major_start;
    std::int64_t minor_start;
    int major_step;
    int minor_step;
    std::int64_t length;  // along the major axis
    std::int64_t rise;    // along the minor axis
    std::int64_t error0;  // Bresenham's starting error, length / 2

    // How often the minor coordinate has moved before pixel i: the least k
    // for which error0 - i * rise + k * length is not negative.
    std::int64_t minor_steps(std::int64_t i) const
    {
        const Wide owed = static_cast<Wide>(i) * rise - error0;
        return owed <= 0 ? 0 : static_cast<std::int64_t>((owed + length - 1) / length);
    }
};

// The range [first, last] of pixel indices whose major coordinate lies in
// [low, high).
void major_range(const Walk& walk, std::int64_t low, std::int64_t high, std::int64_t& first, std::int64_t& last);
// Narrows [first, last] to the pixels whose minor coordinate lies in [low, high).
void minor_range(const Walk& walk, std::int64_t low, std::int64_t high, std::int64_t& first, std::int64_t& last);

}  // namespace line_detail

template <class Plot>
void for_each_line_pixel(int x0, int y0, int x1, int y1, PixelBounds bounds, Plot plot)
{
    using line_detail::Walk;
    const std::int64_t dx = static_cast<std::int64_t>(x1) - x0;
    const std::int64_t dy = static_cast<std::int64_t>(y1) - y0;
    const std::int64_t adx = dx < 0 ? -dx : dx;
    const std::int64_t ady = dy < 0 ? -dy : dy;
    const bool x_major = adx >= ady;
    const Walk walk = x_major ? Walk{x0, y0, dx < 0 ? -1 : 1, dy < 0 ? -1 : 1, adx, ady, adx / 2}
                              : Walk{y0, x0, dy < 0 ? -1 : 1, dx < 0 ? -1 : 1, ady, adx, ady / 2};
    std::int64_t first = 0, last = walk.length - 1;
    if (x_major) {
        line_detail::major_range(walk, bounds.left, bounds.right, first, last);
        line_detail::minor_range(walk, bounds.top, bounds.bottom, first, last);
    } else {
        line_detail::major_range(walk, bounds.top, bounds.bottom, first, last);
        line_detail::minor_range(walk, bounds.left, bounds.right, first, last);
    }
    if (first > last)
        return;

    std::int64_t steps = walk.minor_steps(first);
    std::int64_t error = static_cast<std::int64_t>(static_cast<line_detail::Wide>(walk.error0)
                                                   - static_cast<line_detail::Wide>(first) * walk.rise
                                                   + static_cast<line_detail::Wide>(steps) * walk.length);
    std::int64_t major = walk.major_start + walk.major_step * first;
    std::int64_t minor = walk.minor_start + walk.minor_step * steps;
    for (std::int64_t i = first; i <= last; ++i) {
        if (x_major)
            plot(static_cast<int>(major), static_cast<int>(minor));
        else
            plot(static_cast<int>(minor), static_cast<int>(major));
        major += walk.major_step;
        error -= walk.rise;
        if (error < 0) {
            minor += walk.minor_step;
            error += walk.length;
        }
    }
}

}  // namespace morvo
