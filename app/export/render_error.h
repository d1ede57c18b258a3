#pragma once

#include <stdexcept>

namespace morvo {

// The file's contents could not be made (a picture too large for memory,
// an encoder that failed); the message tells why, the caller names the file.
class RenderError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace morvo
