#pragma once

#include <cstdint>

namespace morvo {

// A 24-bit colour stored as 0x00BBGGRR, red in the low byte. A value with
// its top bit set names a system colour by its low byte.
using Colour = std::uint32_t;

inline constexpr Colour black = 0x000000;
inline constexpr Colour white = 0xFFFFFF;
inline constexpr Colour silver = 0xC0C0C0;

inline constexpr Colour system_colour_flag = 0x80000000;
inline constexpr Colour window_text_colour = system_colour_flag | 8;
inline constexpr Colour button_face_colour = system_colour_flag | 15;

inline constexpr bool is_system_colour(Colour c) { return (c & system_colour_flag) != 0; }

inline constexpr std::uint8_t red_of(Colour c) { return c & 0xFF; }
inline constexpr std::uint8_t green_of(Colour c) { return (c >> 8) & 0xFF; }
inline constexpr std::uint8_t blue_of(Colour c) { return (c >> 16) & 0xFF; }
inline constexpr Colour rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    return Colour{r} | (Colour{g} << 8) | (Colour{b} << 16);
}

}  // namespace morvo
