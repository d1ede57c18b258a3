#pragma once

// The fuzz targets' bodies, shared by the libFuzzer programs and by the
// test that replays their corpora and every input that once failed.

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace morvo::fuzz {

// A property that a target found broken for its input.
class PropertyBroken : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// Each returns 0, and throws PropertyBroken naming the first property that
// does not hold for the input.
int step_text(const std::uint8_t* data, std::size_t size);
int radius_text(const std::uint8_t* data, std::size_t size);
// The input's first byte picks the rendering (screen or paper); the rest is
// the step text and the radius text, separated by a newline.
int construction(const std::uint8_t* data, std::size_t size);
// The input's first byte picks the reading (planes, planes by strike, or
// lines); the rest is the text of measurements, read as a file.
int measurement_rows(const std::uint8_t* data, std::size_t size);

using Target = int (*)(const std::uint8_t*, std::size_t);

// Runs a target for libFuzzer: a broken property is told on standard error
// and aborts, which is how libFuzzer learns of it.
int run_for_libfuzzer(Target target, const std::uint8_t* data, std::size_t size);

}  // namespace morvo::fuzz
