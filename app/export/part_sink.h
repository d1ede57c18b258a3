#pragma once

#include <functional>
#include <string_view>

namespace morvo {

// Where a file's bytes go as they are made, one part after another, so
// that a large document is never held whole. Throws what the output throws.
using PartSink = std::function<void(std::string_view)>;

}  // namespace morvo
