#include "pixel_lines.h"

#include "canvas.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

namespace morvo {

namespace line_detail {

void major_range(const Walk& walk, std::int64_t low, std::int64_t high, std::int64_t& first, std::int64_t& last)
{
    // major_start + major_step * i in [low, high - 1]
    if (walk.major_step > 0) {
        first = std::max(first, low - walk.major_start);
        last = std::min(last, high - 1 - walk.major_start);
    } else {
        first = std::max(first, walk.major_start - (high - 1));
        last = std::min(last, walk.major_start - low);
    }
}

void minor_range(const Walk& walk, std::int64_t low, std::int64_t high, std::int64_t& first, std::int64_t& last)
{
    if (first > last)
        return;
    // The minor coordinate moves one way only: find the pixels whose count
    // of minor steps lies in [fewest, most].
    const std::int64_t fewest = walk.minor_step > 0 ? low - walk.minor_start : walk.minor_start - (high - 1);
    const std::int64_t most = walk.minor_step > 0 ? high - 1 - walk.minor_start : walk.minor_start - low;
    // The first pixel with at least `fewest` steps.
    std::int64_t lo = first, hi = last + 1;
    while (lo < hi) {
        const std::int64_t mid = lo + (hi - lo) / 2;
        if (walk.minor_steps(mid) >= fewest)
            hi = mid;
        else
            lo = mid + 1;
    }
    const std::int64_t new_first = lo;
    // The last pixel with at most `most` steps.
    lo = first - 1;
    hi = last;
    while (lo < hi) {
        const std::int64_t mid = hi - (hi - lo) / 2;
        if (walk.minor_steps(mid) <= most)
            lo = mid;
        else
            hi = mid - 1;
    }
    first = new_first;
    last = lo;
}

}  // namespace line_detail

namespace {

// A line with both ends in the buffer: Bresenham along the major axis, one
// pixel per step, the end excluded.
inline void draw_line_inside(const PixelBuffer& buffer, int x0, int y0, int x1, int y1, std::uint32_t pixel)
{
    const int dx = std::abs(x1 - x0);
    const int dy = std::abs(y1 - y0);
    const long step_x = x0 < x1 ? 1 : -1;
    const long step_y = y0 < y1 ? buffer.stride : -static_cast<long>(buffer.stride);
    const bool x_major = dx >= dy;
    const long major_step = x_major ? step_x : step_y;
    const long minor_step = x_major ? step_y : step_x;
    const int length = x_major ? dx : dy;
    const int rise = x_major ? dy : dx;
    std::uint32_t* p = buffer.pixels + static_cast<long>(y0) * buffer.stride + x0;
    int error = length / 2;
    // Whether the minor step is taken is as good as random along a curve:
    // taken by masks rather than by a branch the processor would mispredict.
    for (int i = 0; i < length; ++i) {
        *p = pixel;
        error -= rise;
        const int behind = error >> 31;  // all ones when error < 0 (an arithmetic shift in C++20)
        p += major_step + (minor_step & behind);
        error += length & behind;
    }
}

// A line with an end outside the buffer: only its pixels inside.
void draw_line_clipped(const PixelBuffer& buffer, int x0, int y0, int x1, int y1, std::uint32_t pixel)
{
    for_each_line_pixel(x0, y0, x1, y1, PixelBounds{0, 0, buffer.width, buffer.height},
                        [&](int x, int y) { buffer.pixels[static_cast<long>(y) * buffer.stride + x] = pixel; });
}

}  // namespace

void draw_pixel_line(const PixelBuffer& buffer, int x0, int y0, int x1, int y1, std::uint32_t pixel)
{
    if (buffer.contains(x0, y0) && buffer.contains(x1, y1))
        draw_line_inside(buffer, x0, y0, x1, y1, pixel);
    else
        draw_line_clipped(buffer, x0, y0, x1, y1, pixel);
}

void draw_pixel_polyline(const PixelBuffer& buffer, std::span<const Point> points, std::uint32_t pixel)
{
    // Each point is asked once whether it lies in the buffer, and the short
    // lines of a curve are drawn without a call each.
    if (points.empty())
        return;
    bool from_inside = buffer.contains(points[0].x, points[0].y);
    for (std::size_t i = 1; i < points.size(); ++i) {
        const Point from = points[i - 1], to = points[i];
        const bool to_inside = buffer.contains(to.x, to.y);
        if (from_inside && to_inside)
            draw_line_inside(buffer, from.x, from.y, to.x, to.y, pixel);
        else
            draw_line_clipped(buffer, from.x, from.y, to.x, to.y, pixel);
        from_inside = to_inside;
    }
}

}  // namespace morvo
