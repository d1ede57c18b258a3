#pragma once

// The fuzz targets' bodies, shared by the libFuzzer programs and by the
// test that replays their corpora and every input that once failed.

#include <cstddef>
#include <cstdint>

namespace morvo::fuzz {

// Each returns 0, and aborts when the property it checks does not hold.
int step_text(const std::uint8_t* data, std::size_t size);
int radius_text(const std::uint8_t* data, std::size_t size);
// The input's first byte picks the rendering (screen or paper); the rest is
// the step text and the radius text, separated by a newline.
int construction(const std::uint8_t* data, std::size_t size);

}  // namespace morvo::fuzz
