#pragma once

// The colours that fill the bands between contour levels: from light to
// dark, each darker than the one before in lightness (CIE L*), so the
// bands keep their order when printed in grey.

#include <array>
#include <cstddef>
#include <cstdint>

namespace morvo {

struct RampColour {
    std::uint8_t red;
    std::uint8_t green;
    std::uint8_t blue;
    friend bool operator==(const RampColour&, const RampColour&) = default;
};

// ColorBrewer's nine-class "YlOrRd" sequential scheme (Cynthia Brewer,
// Pennsylvania State University).
inline constexpr std::array<RampColour, 9> fill_ramp{{
    {0xff, 0xff, 0xcc},
    {0xff, 0xed, 0xa0},
    {0xfe, 0xd9, 0x76},
    {0xfe, 0xb2, 0x4c},
    {0xfd, 0x8d, 0x3c},
    {0xfc, 0x4e, 0x2a},
    {0xe3, 0x1a, 0x1c},
    {0xbd, 0x00, 0x26},
    {0x80, 0x00, 0x26},
}};

// The colour of band `band` (0 the lowest) of `bands`, spread along the
// ramp up to its darkest end, between its entries where they fall between.
RampColour band_colour(std::size_t band, std::size_t bands);

}  // namespace morvo
