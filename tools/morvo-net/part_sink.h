#pragma once

#include <functional>
#include <string>

namespace morvo {

// Where a file's bytes go as they are made, one part after another, so
// that a large document is never held whole. It takes the part's bytes and
// leaves the string empty, perhaps with the storage of a part taken
// before. Throws what the output throws.
using PartSink = std::function<void(std::string& part)>;

}  // namespace morvo
