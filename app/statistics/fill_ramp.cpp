#include "fill_ramp.h"

#include <algorithm>
#include <cmath>

namespace morvo {

RampColour band_colour(std::size_t band, std::size_t bands)
{
    // The palest entry is all but the paper's white: the lowest band
    // starts one share along.
    const double t = bands == 0 ? 1.0 : static_cast<double>(std::min(band, bands - 1) + 1) / static_cast<double>(bands);
    const double position = t * static_cast<double>(fill_ramp.size() - 1);
    const std::size_t below = std::min(static_cast<std::size_t>(position), fill_ramp.size() - 2);
    const double share = position - static_cast<double>(below);
    const RampColour& a = fill_ramp[below];
    const RampColour& b = fill_ramp[below + 1];
    auto mix = [share](std::uint8_t x, std::uint8_t y) {
        return static_cast<std::uint8_t>(std::lround(x + share * (static_cast<double>(y) - x)));
    };
    return {mix(a.red, b.red), mix(a.green, b.green), mix(a.blue, b.blue)};
}

}  // namespace morvo
